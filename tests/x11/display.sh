#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# The window on a real X server with no window manager: no key is lost to a menu, the
# display's selection is the primary selection, a resize from outside is undone, and no
# pop-up stays behind when the window moves.
#   display.sh CALCULATOR X11_PROBE BUTTON_CELLS [SCREENSHOT_DIR]
# With SCREENSHOT_DIR, also saves screenshot.png, message.png and factorial.png of the
# window there (the pictures in docs/).
set -uo pipefail

calculator=$(readlink -f "$1")
probe=$(readlink -f "$2")
button_cells=$(readlink -f "$3")
shots=${4:+$(readlink -f "$4")}
source "$(dirname "$(readlink -f "$0")")/../shared/x11.sh"
require_tools xdotool xwininfo
read_widths "$button_cells"
# The display field of the window, which starts at the default width.
read -r field_x field_y field_w field_h <<<"$("$button_cells" --display "$default_width")"
field_middle_y=$((field_y + field_h / 2))
start_x

start_window "$work" "$calculator"
[[ -n $window ]] || { echo "FAIL: no window appeared"; exit 1; }
timeout 10 xdotool windowfocus --sync "$window"

read_grid "$button_cells" "$window"

# Menu does nothing and Escape clears: a context menu would have taken "5 6 + Escape".
xdotool key 1 2 Menu 5 6 plus Escape 7
display_shows "the Menu key opens no menu" "7"
xdotool mousemove --window "$window" $((field_x + field_w / 2)) "$field_middle_y" click 3
xdotool key 8
display_shows "a right-click on the display opens no menu" "78"
# A double click selects the number under the pointer, the last one here, and X11 programs
# paste it with the middle button. (The read-back made the whole line the primary.) The
# text stands against the field's right edge, so the last digit lies 12 pixels inside it.
xdotool key plus 9
display_shows "an operator and a digit" "78+9"
xdotool mousemove --window "$window" $((field_x + field_w - 12)) "$field_middle_y" \
    click --repeat 2 --delay 80 1
primary=
for _ in $(seq 40); do
    primary=$("$probe" primary 2>/dev/null)
    [[ $primary == 9 ]] && break
    sleep 0.05
done
check "a double click makes the number the primary selection" "$primary" "9"

if [[ -n $shots ]]; then
    xdotool key Escape 2 asciicircum 1 0 asterisk 3
    click sqrt
    xdotool key 2 7
    display_shows "powers and roots" "2¹⁰x³√27"
    xdotool key End
    # The pointer rests outside the buttons, so no pop-up stands in the picture.
    xdotool mousemove --window "$window" 4 4
    "$probe" grab "$shots/screenshot.png" "$window"
    xdotool key Escape 1 slash 0 Return
    display_shows "division by zero" "Cannot divide by zero"
    xdotool key End  # ends the selection that the read-back made
    "$probe" grab "$shots/message.png" "$window"
    xdotool key Escape 9 9 9
    click x!
    xdotool key Return
    check "999! has 2565 digits" "$(copies_factorial_999)" 1
    xdotool mousemove --window "$window" 4 4
    xdotool key End
    "$probe" grab "$shots/factorial.png" "$window"
fi

# An X server without a window manager applies any client's resize; the window undoes it.
xdotool windowsize "$window" 800 300
check "a resize from outside is undone" "$(wait_size "$window" "$default_size")" "$default_size"
xdotool key Escape
click 9
click x
click 1
click =
display_shows "the grid is back in place" "9"

# The pointer rests on DEL (row 0, col 3) until its pop-up shows; then the window moves
# one column to the right under the resting pointer, which now lies over AC.
geometry=$(xwininfo -id "$window")
win_x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$geometry")
win_y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$geometry")
read -r del_x del_y <<<"$(cell_corner DEL)"
read -r ac_x _ <<<"$(cell_corner AC)"
xdotool mousemove --window "$window" $(cell_middle DEL)
popup=
for _ in $(seq 40); do
    popup=$(popups)
    [[ -n $popup ]] && break
    sleep 0.05
done
shown=$(cut -d' ' -f2 <<<"$popup")
check "DEL's pop-up shows" "$shown" "$([[ -n $popup ]] && popup_place "${popup%% *}" "$del_x" "$del_y")"
xdotool windowmove "$window" $((win_x + del_x - ac_x)) "$win_y"
stale=$shown
for _ in $(seq 40); do
    grep -qxF -- "$shown" <<<"$(popups | cut -d' ' -f2)" || { stale=; break; }
    sleep 0.05
done
check "no pop-up stays where DEL was after the window moved" "$stale" ""
check "at most one pop-up" "$(($(popups | grep -c .) <= 1))" 1

close_window
check "exit status after closing the window" "$exit_status" 0
finish
