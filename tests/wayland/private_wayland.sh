# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# Shared by the Wayland test scripts (sourced, not run): a private headless sway, run as an
# unprivileged user as it insists, with one virtual keyboard and pointer for the whole
# test, and reading the window, the display and the pop-up there.

source "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/../shared/session.sh"

# The user of the session: the compositor and the program run as this user, as on a
# desktop; the tools that only talk to the compositor run as the test's own user.
SESSION_UID=65534
SESSION_GID=65534
# The output's size; the pointer's coordinates are in this layout.
OUTPUT_W=1280
OUTPUT_H=1800

sway_pid=
stop_session() {
    [[ -n ${VIRTUAL_INPUT_PID:-} ]] && kill "$VIRTUAL_INPUT_PID" 2>/dev/null
    [[ -n $sway_pid ]] && kill "$sway_pid" 2>/dev/null
}
cleanup_hooks+=(stop_session)

# Starts sway on a headless output with the software renderer and no input devices of
# its own, and waits for its Wayland and IPC sockets. Exports WAYLAND_DISPLAY (a full
# path) and SWAYSOCK for the tools; sets session_display (the socket's name in the
# session's runtime folder) and xwayland_display (the X display sway offers).
start_sway() {
    require_tools sway swaymsg setpriv
    chmod 755 "$work"
    session_runtime=$work/session-runtime
    # Runs a command as the session's user with only the session's environment. A command
    # prefix, not a function: started in the background, it keeps the command's process
    # ID, which finds the command's window.
    AS_SESSION_USER=(setpriv --reuid=$SESSION_UID --regid=$SESSION_GID --clear-groups
                     env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_RUNTIME_DIR="$session_runtime")
    mkdir -m 700 "$session_runtime" "$work/home"
    chown $SESSION_UID:$SESSION_GID "$session_runtime" "$work/home"
    cat >"$work/sway.conf" <<CONF
output HEADLESS-1 resolution ${OUTPUT_W}x${OUTPUT_H} position 0 0
default_border none
default_floating_border none
focus_follows_mouse no
CONF
    chmod 644 "$work/sway.conf"
    "${AS_SESSION_USER[@]}" WLR_BACKENDS=headless WLR_RENDERER=pixman \
        sway -c "$work/sway.conf" >"$work/sway.log" 2>&1 &
    sway_pid=$!
    local socket= ipc=
    for _ in $(seq 100); do
        socket=$(find "$session_runtime" -maxdepth 1 -type s -name 'wayland-*' | head -n1)
        ipc=$(find "$session_runtime" -maxdepth 1 -type s -name 'sway-ipc.*' | head -n1)
        [[ -n $socket && -n $ipc ]] && break
        kill -0 "$sway_pid" 2>/dev/null || break
        sleep 0.05
    done
    if [[ -z $socket || -z $ipc ]]; then
        echo "FAIL: sway did not start"
        cat "$work/sway.log"
        exit 1
    fi
    export WAYLAND_DISPLAY=$socket SWAYSOCK=$ipc
    session_display=$(basename "$socket")
    # Programs that sway starts get its X display.
    swaymsg -q exec "printf %s \"\$DISPLAY\" >$work/home/.xwayland-display"
    for _ in $(seq 100); do
        [[ -s $work/home/.xwayland-display ]] && break
        sleep 0.05
    done
    xwayland_display=$(cat "$work/home/.xwayland-display" 2>/dev/null)
}

# Starts the virtual keyboard and pointer before the program, as a desktop has its input
# devices before a program starts: a device added later is announced to the program
# while it may already be receiving keys. The program's input goes through `input`.
start_input() {  # virtual-input program
    coproc VIRTUAL_INPUT { exec "$1" "$OUTPUT_W" "$OUTPUT_H" 2>"$work/virtual-input.log"; }
    input move 0 0
}

# Sends one command line to the virtual devices and waits until the compositor has it.
input() {  # command words...
    local reply=
    echo "$*" >&"${VIRTUAL_INPUT[1]}" && echo sync >&"${VIRTUAL_INPUT[1]}" &&
        read -r -t 10 reply <&"${VIRTUAL_INPUT[0]}"
    if [[ $reply != ok ]]; then
        echo "FAIL: the virtual devices stopped at '$*'"
        cat "$work/virtual-input.log"
        exit 1
    fi
}

# Prints "x y width height focused shell type app-id" of the window of a process, once
# it is mapped; nothing if there is none. The place is the window's area in the layout;
# the size is the one that the program gave its surface, which may be smaller than the
# area when the compositor asked for another.
window_of() {  # pid
    swaymsg -t get_tree | /usr/bin/python3 -c '
import json, sys
pid = int(sys.argv[1])
def walk(node):
    if node.get("pid") == pid and node.get("type") in ("con", "floating_con"):
        r, w = node["rect"], node["window_rect"]
        g = node["geometry"]
        print(r["x"] + w["x"], r["y"] + w["y"], g["width"], g["height"],
              int(node.get("focused", False)), node.get("shell"), node.get("type"),
              node.get("app_id"))
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))' "$1"
}

wait_window_of() {  # pid
    local found=
    for _ in $(seq 150); do
        found=$(window_of "$1")
        [[ -n $found && ${found#* * } != "0 0 "* ]] && break
        sleep 0.1
    done
    echo "$found"
}

# The display is read back (display_shows) by selecting it and copying it with real keys,
# then pasting.
copy_display() { input key ctrl+a ctrl+c; }
read_clipboard() { timeout 5 wl-paste -n 2>/dev/null; }

# Prints "x y width" of the pop-up's top-left corner on screen and its width within the
# area, from a screenshot of the area where it may stand: the first row of its border (at
# least 40 pixels of the border colour in a row), that row's first pixel and the run of
# border pixels from it; nothing when no pop-up shows there.
popup_corner() {  # x, y, width, height of the area
    grim -g "$1,$2 ${3}x$4" -t ppm - 2>/dev/null | /usr/bin/python3 -c '
import sys
left, top = int(sys.argv[1]), int(sys.argv[2])
border = bytes.fromhex(sys.argv[3])
data = sys.stdin.buffer.read()
magic, size, depth, pixels = data.split(b"\n", 3)
width, height = map(int, size.split())
for y in range(height):
    row = pixels[3 * width * y:3 * width * (y + 1)]
    xs = [x for x in range(width) if row[3 * x:3 * x + 3] == border]
    if len(xs) >= 40:
        run = 1
        while xs[0] + run in xs:
            run += 1
        print(left + xs[0], top + y, run)
        break' "$1" "$2" "$POPUP_BORDER"
}
# The pop-up's border colour, from the tooltip's style.
POPUP_BORDER=6b6b6b
