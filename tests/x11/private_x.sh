# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# Shared by the X11 test scripts (sourced, not run): a private Xvfb with no window
# manager, and reading the display, the grid and the pop-ups there.

source "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/../private_session.sh"

xvfb_pid=
stop_x() { [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null; }
cleanup_hooks+=(stop_x)

# Starts Xvfb on a free display and exports DISPLAY; only what the tools need is kept.
# The display number is drawn at random from a high range: other test runs that share
# /tmp take the low numbers, and a server in another PID namespace can mistake a live
# lock for a stale one and take its display over.
start_x() {
    require_tools Xvfb xdpyinfo
    local number
    for _ in $(seq 20); do
        number=$((100 + RANDOM % 800))
        [[ -e /tmp/.X$number-lock || -e /tmp/.X11-unix/X$number ]] && continue
        # -noreset: by default the server resets when its last client leaves (here the
        # readiness probe), and a client that connects meanwhile is refused.
        Xvfb ":$number" -screen 0 1280x1800x24 -nolisten tcp -noreset 2>"$work/xvfb.log" &
        xvfb_pid=$!
        for _ in $(seq 100); do
            kill -0 "$xvfb_pid" 2>/dev/null || break
            xdpyinfo -display ":$number" >/dev/null 2>&1 && break
            sleep 0.05
        done
        if kill -0 "$xvfb_pid" 2>/dev/null && xdpyinfo -display ":$number" >/dev/null 2>&1; then
            break
        fi
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
        xvfb_pid=
    done
    [[ -n $xvfb_pid ]] || { echo "FAIL: no X server could be started"; cat "$work/xvfb.log"; exit 1; }
    echo "$number" >"$work/display"
    unset WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_STYLE_OVERRIDE \
          QT_FONT_DPI QT_AUTO_SCREEN_SCALE_FACTOR XDG_CONFIG_HOME
    export DISPLAY=":$number" QT_QPA_PLATFORM=xcb
}

# A fresh home whose settings file holds the given width.
make_home() {  # dir, width
    mkdir -p "$1/.config/quorvane"
    printf '[Settings]\nwidth = %s\n' "$2" >"$1/.config/quorvane/setup.ini"
}

# Prints the id of the visible window titled "Calculator" once it is mapped.
wait_window() {
    timeout 15 xdotool search --sync --onlyvisible --name '^Calculator$' | head -n1
}

window_size() {  # window
    xwininfo -id "$1" | awk '/-geometry/ {print $2}' | cut -d+ -f1
}

# Waits until a window has a size; prints the last size seen.
wait_size() {  # window, size
    local size=
    for _ in $(seq 100); do
        size=$(window_size "$1")
        [[ $size == "$2" ]] && break
        sleep 0.05
    done
    echo "$size"
}

# The display is read back (display_shows) by selecting it and copying it with real keys;
# needs $probe (x11_probe) and $window.
copy_display() { xdotool key ctrl+a ctrl+c; }
read_clipboard() { "$probe" clipboard 2>/dev/null; }

# Gives each keysym that the server's keymap lacks a free key of its own. xdotool would
# type it by remapping a spare key for the moment of the press, and a program that reads
# the press after the mapping is undone (a loaded machine) gets no keysym.
map_keysyms() {  # keysym name...
    local keymap mapped free name
    keymap=$(xmodmap -pke)
    mapped=$(awk '{for (i = 4; i <= NF; i++) print $i}' <<<"$keymap" | sort -u)
    mapfile -t free < <(awk '$1 == "keycode" && NF == 3 {print $2}' <<<"$keymap")
    for name in "$@"; do
        grep -qxF -- "$name" <<<"$mapped" && continue
        ((${#free[@]})) || { echo "FAIL: no free key for $name"; exit 1; }
        xmodmap -e "keycode ${free[0]} = $name"
        mapped+=$'\n'$name
        free=("${free[@]:1}")
    done
}

# Reads the button cells for cell_corner and click at the window's width.
read_grid() {  # button-cells program, window
    read_cells "$1" "$(xwininfo -id "$2" | awk '/^ *Width:/ {print $2}')"
}

click() {  # identifier; clicks the middle of its cell in $window
    local middle
    middle=$(cell_middle "$1") || { failures=$((failures + 1)); return; }
    xdotool mousemove --window "$window" ${middle% *} ${middle#* } click 1
}

# Prints "id +x+y" for each mapped override-redirect top-level window other than $window:
# the tooltip pop-ups.
popups() {
    local id info
    for id in $(xwininfo -root -children | awk '/^ +0x/ {print $1}'); do
        [[ $id == "$(printf '0x%x' "$window")" ]] && continue
        info=$(xwininfo -id "$id" 2>/dev/null) || continue
        grep -q "Map State: IsViewable" <<<"$info" || continue
        grep -q "Override Redirect State: yes" <<<"$info" || continue
        echo "$id +$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")+$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")"
    done
}
