# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# Shared by the X11 and package test scripts (sourced, not run): a private Xvfb with no
# window manager, starting and closing the calculator there, and reading the display, the
# grid and the pop-ups. The window-system-free part is session.sh.

source "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/session.sh"

xvfb_pid=
stop_x() { [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null; }
cleanup_hooks+=(stop_x)

# Starts Xvfb on a display that it picks itself (-displayfd) and exports DISPLAY; the
# number is in $work/display once the server takes connections.
start_x() {
    require_tools Xvfb
    # -noreset: by default the server resets when its last client leaves, and a client
    # that connects meanwhile is refused.
    Xvfb -displayfd 3 -screen 0 1280x1800x24 -nolisten tcp -noreset \
        3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 200); do
        [[ $(wc -l <"$work/display") -ge 1 ]] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.05
    done
    local number
    number=$(head -n1 "$work/display")
    [[ -n $number ]] || { echo "FAIL: no X server could be started"; cat "$work/xvfb.log"; exit 1; }
    export DISPLAY=":$number" QT_QPA_PLATFORM=xcb
}

# Starts the program in the background from a working folder, with a fresh home unless
# the variables give one, and waits for its window; sets $app_pid and $window (empty, with
# the program's error output shown, when no window appeared).
start_window() {  # working folder, program[, VARIABLE=value...]
    local home
    home=$(mktemp -d "$work/home.XXXX")
    (cd "$1" && exec env HOME="$home" "${@:3}" "$2" 2>"$work/app.err") &
    app_pid=$!
    started_pids+=("$app_pid")
    window=$(timeout 15 xdotool search --sync --all --onlyvisible --pid "$app_pid" \
             --name '^Calculator$' | head -n1)
    [[ -n $window ]] || { echo "no window appeared; stderr:"; cat "$work/app.err"; }
}

# Closes the window as a window manager would; sets $exit_status to the program's.
close_window() {
    [[ -n $window ]] && "$probe" close "$window"
    wait_exit "$app_pid"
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

# Prints 1 once the display copies as the 2565 digits of 999!, else 0 after two seconds.
copies_factorial_999() {
    local digits=0
    for _ in $(seq 40); do
        copy_display
        digits=$(read_clipboard | tr -d '\n' | grep -cE '^[0-9]{2565}$')
        ((digits == 1)) && break
        sleep 0.05
    done
    echo "$digits"
}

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

# Prints "+x+y", where the pop-up (a window) of the button whose cell corner in $window is
# at (x, y) must stand: 30 pixels above the corner, and as far left of it as the pop-up
# would otherwise run past the window's right edge.
popup_place() {  # pop-up, x, y
    local info left top right popup_w x
    info=$(xwininfo -id "$window")
    left=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
    top=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
    right=$((left + $(awk '/^ *Width:/ {print $2}' <<<"$info")))
    popup_w=$(xwininfo -id "$1" | awk '/^ *Width:/ {print $2}')
    x=$((left + $2))
    ((x + popup_w > right)) && x=$((right - popup_w))
    echo "+$x+$((top + $3 - 30))"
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
