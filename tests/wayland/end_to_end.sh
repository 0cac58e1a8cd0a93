#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# The built calculator in a headless Wayland session (sway), driven with real key and
# pointer input through one virtual keyboard and pointer kept for the whole test.
#   end_to_end.sh native|xwayland CALCULATOR VIRTUAL_INPUT BUTTON_CELLS KEY_CASES
# native: Qt's Wayland plugin is there, so the program is a Wayland client of its own.
# xwayland: the plugin is hidden (in a private mount namespace), so Qt falls back to X11
#   and the program runs through sway's Xwayland, as where the plugin is not installed.
# Nothing forces a platform: the session says it is Wayland and offers an X display too.
# SCREENSHOT=FILE saves the window with a pop-up shown.
# A missing tool or a compositor that cannot be started fails the test.
set -uo pipefail

mode=$1
calculator=$(readlink -f "$2")
virtual_input=$(readlink -f "$3")
button_cells=$(readlink -f "$4")
key_cases=$(readlink -f "$5")

source "$(dirname "$(readlink -f "$0")")/private_wayland.sh"
require_tools grim wl-copy wl-paste unshare
read_widths "$button_cells"
start_sway
[[ $mode == native || -n $xwayland_display ]] || { echo "FAIL: sway offers no X display"; exit 1; }

# The program and its files where the session's user can read them, laid out as built.
mkdir -p "$work/app/bin"
cp "$calculator" "$work/app/bin/"
cp -r "$(dirname "$calculator")/../share" "$work/app/"
chmod -R a+rX "$work/app"
program=$work/app/bin/$(basename "$calculator")

start_input "$virtual_input"
session=(WAYLAND_DISPLAY="$session_display" DISPLAY="$xwayland_display" XDG_SESSION_TYPE=wayland
         "$program")
if [[ $mode == native ]]; then
    "${AS_SESSION_USER[@]}" "${session[@]}" 2>"$work/app.err" &
else
    platforms=$(dirname "$(find /usr/lib -path '*/qt6/plugins/platforms/libqxcb.so' | head -n1)")
    mkdir "$work/platforms"
    find "$platforms" -maxdepth 1 -name '*.so' ! -name '*wayland*' -exec cp {} "$work/platforms" \;
    unshare --mount bash -c 'mount --bind "$1" "$2" && shift 2 && exec "$@"' _ \
        "$work/platforms" "$platforms" "${AS_SESSION_USER[@]}" "${session[@]}" 2>"$work/app.err" &
fi
app_pid=$!
started_pids+=("$app_pid")

read -r win_x win_y win_w win_h focused shell kind app_id <<<"$(wait_window_of "$app_pid")"
if [[ -z ${win_x:-} ]]; then
    echo "FAIL: no window appeared"
    cat "$work/app.err"
    exit 1
fi
if [[ $mode == native ]]; then
    check "a Wayland client of its own" "$shell" xdg_shell
    check "app id is the desktop entry's name" "$app_id" org.quorvane.Calculator
else
    check "an X11 client through Xwayland" "$shell" xwayland
fi
check "window size" "${win_w}x$win_h" "$default_size"
check "floated: equal minimum and maximum sizes" "$kind" floating_con
check "window has the keyboard focus" "$focused" 1
check "new settings file" "$(tr '\n' '|' <"$work/home/.config/quorvane/setup.ini")" \
    "[Settings]|width = $default_width||"

# Every key rule, each case from a cleared entry.
key_case() {  # keys, expected display
    input key Escape $1
    display_shows "keys $1" "$2"
}
each_key_case "$key_cases" key_case

# Clicks by button identifier, at the cells of the button table.
read_cells "$button_cells" "$win_w"
click() {  # identifier
    local middle
    middle=$(cell_middle "$1") || { failures=$((failures + 1)); return; }
    input move $((win_x + ${middle% *})) $((win_y + ${middle#* }))
    input click
}
for id in AC 9 + 1 =; do click "$id"; done
display_shows "clicked 9 + 1 =" "10"

# Paste: Ctrl+V types what another client holds on the clipboard, a line end as Return.
wl-copy --foreground <<<$'12+3\n4' &
clipboard_owner=$!
sleep 0.3
input key Escape ctrl+v
display_shows "Ctrl+V pastes the clipboard" "154"
kill "$clipboard_owner" 2>/dev/null || true

# Hover help: the pop-up stands 30 pixels above the button's corner, or further left where
# it would otherwise run past the window's right edge, so that it ends there. The pointer
# rests where the pop-up covers the button, where a pop-up that takes the pointer would
# make the button lose it, close, and open again and again.
popup_near() {  # identifier; the pop-up's corner and width in the band of its button's row
    local corner
    corner=$(cell_corner "$1")
    popup_corner $((win_x - 20)) $((win_y + ${corner#* } - 60)) $((win_w + 40)) 80
}
read -r ac_x ac_y <<<"$(cell_corner AC)"
input move $((win_x + ac_x + 15)) $((win_y + ac_y + 7))
sleep 0.3
first=$(popup_near AC)
read -r _ _ popup_w <<<"$first"
popup_x=$((win_x + ac_x))
((popup_x + ${popup_w:-0} > win_x + win_w)) && popup_x=$((win_x + win_w - popup_w))
check "pop-up above the button's corner, inside the window" "${first% *}" \
    "$popup_x $((win_y + ac_y - 30))"
[[ -n ${SCREENSHOT:-} ]] &&
    grim -g "$((win_x - 10)),$((win_y - 10)) $((win_w + 160))x$((win_h + 20))" "$SCREENSHOT"
moved=0
for _ in $(seq 10); do
    sleep 0.1
    [[ -n $first && $(popup_near AC) == "$first" ]] || moved=$((moved + 1))
done
check "the pop-up stays while the pointer rests under it" "$moved" 0
moved=0
for step in 1 2 3 4 5 6; do
    input move $((win_x + ac_x + 10 + step * 9)) $((win_y + ac_y + 2 + step % 3 * 4))
    sleep 0.05
    [[ $(popup_near AC) == "$first" ]] || moved=$((moved + 1))
done
check "the pop-up stays while the pointer moves under it" "$moved" 0
read -r _ _ _ _ focused _ <<<"$(window_of "$app_pid")"
check "hovering leaves the keyboard focus with the window" "$focused" 1
input key Escape 1 2
display_shows "keys still reach the window under a pop-up" "12"
input click
input key 5
display_shows "a click where the pop-up covers the button reaches the button" "5"
check "the pop-up stays after the click" "$(popup_near AC)" "$first"

# Onto another button: its pop-up replaces the first.
read -r seven_x seven_y <<<"$(cell_corner 7)"
read -r seven_mid_x seven_mid_y <<<"$(cell_middle 7)"
input move $((win_x + seven_mid_x)) $((win_y + seven_mid_y))
sleep 0.3
check "the next button's pop-up" "$(popup_near 7 | cut -d' ' -f1,2)" \
    "$((win_x + seven_x)) $((win_y + seven_y - 30))"
check "the first pop-up is gone" "$(popup_near AC)" ""
input move $((win_x + 4)) $((win_y + 4))
sleep 0.3
check "no pop-up after the pointer leaves the buttons" \
    "$(popup_corner "$win_x" "$win_y" "$win_w" "$win_h")" ""

# The program keeps its size when the compositor asks for another.
swaymsg -q "[pid=$app_pid] resize set 800 300"
sleep 0.3
read -r _ _ win_w win_h _ <<<"$(window_of "$app_pid")"
check "the compositor cannot resize it" "${win_w}x$win_h" "$default_size"

# Closing the window, as the compositor's close does, ends the program with status 0.
swaymsg -q "[pid=$app_pid] kill"
wait_exit "$app_pid"
check "exit status after closing the window" "$exit_status" 0

finish
