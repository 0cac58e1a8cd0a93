#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# The built calculator on a private X server, driven with real key and pointer events.
#   end_to_end.sh CALCULATOR X11_PROBE BUTTON_CELLS KEY_CASES
# A missing tool or an X server that cannot be started fails the test.
set -uo pipefail

calculator=$(readlink -f "$1")
probe=$(readlink -f "$2")
button_cells=$(readlink -f "$3")
key_cases=$(readlink -f "$4")

source "$(dirname "$(readlink -f "$0")")/../shared/x11.sh"
require_tools xdotool xclip xwininfo xprop xmodmap python3
read_widths "$button_cells"
start_x
mkdir "$work/elsewhere"

# Start-up failures end the program with a message before any window appears.
mkdir -p "$work/bin" "$work/home-file/.config"
cp "$calculator" "$work/bin/"
cp -r "$(dirname "$calculator")/../share" "$work/"
copied=$work/bin/$(basename "$calculator")
# Any image of the button table serves: the last one is broken in each way below, and the
# first gives the bytes of a valid PNG.
mapfile -t images < <("$button_cells" --buttons | cut -f4)
name=${images[-1]}
image=$work/share/quorvane-calculator/assets/$name
rm "$image"
start_fails "missing image" "$work/elsewhere" "$copied" "$name"
# What stands in place of an image is refused without blocking or reading it.
mkdir "$image"
start_fails "image is a folder" "$work/elsewhere" "$copied" "$name: it is not a regular file"
rmdir "$image" && mkfifo "$image"
start_fails "image is a pipe" "$work/elsewhere" "$copied" "$name: it is not a regular file"
rm "$image" && ln -s /dev/zero "$image"
start_fails "image is a link to /dev/zero" "$work/elsewhere" "$copied" "$name: it is not a regular file"
rm "$image" && truncate -s 3G "$image"
start_fails "image of 3 GiB" "$work/elsewhere" "$copied" "$name: it is larger than"
# Faults that the chunk walk finds before Qt's reader would report them on standard error:
# the program's message alone.
rm "$image" && head -c 300 "$(dirname "$image")/${images[0]}" >"$image"
start_fails "cut-off image" "$work/elsewhere" "$copied" "$name: the PNG file is cut off"
printf 'GIF89a\1\0\1\0\0\0\0;' >"$image"
start_fails "GIF named .png" "$work/elsewhere" "$copied" "$name: it is not a PNG image"
write_png "$image" 3 0
start_fails "palette image without a palette" "$work/elsewhere" "$copied" \
    "$name: it has no palette before its image data"
# A fault that only decoding finds: the PNG library's own line, then the message.
write_png "$image" 6 5
start_fails_decoding "image line of an unknown filter type" "$work/elsewhere" "$copied" \
    "$name: it does not decode"
rm "$image"
# The toolkit's own fatal failure, here for a platform that no plugin provides, is
# reported the same way, with none of the toolkit's warnings before it. (A display that
# cannot be reached is the program's own message: start_conditions.sh.)
QT_QPA_PLATFORM=quorvane-no-such-platform \
    start_fails "no such platform plugin" "$work/elsewhere" "$calculator" "no Qt platform plugin could be initialized"
# A file size limit below the new settings file's 24 bytes: the write fails like any other
# (without the limit's signal, which would end the program with no message), and nothing
# of the file is left. The message reaches start_fails's file through a pipe, which the
# limit does not bind.
mkdir -p "$work/limited" "$work/home-limited"
printf '#!/bin/bash\n(ulimit -f 0; exec "%s") 2>&1 >/dev/null | cat >&2\nexit "${PIPESTATUS[0]}"\n' \
    "$calculator" >"$work/limited/$(basename "$calculator")"
chmod +x "$work/limited/$(basename "$calculator")"
start_fails "file size limit 0" "$work/elsewhere" "$work/limited/$(basename "$calculator")" \
    "setup.ini: File too large" "$work/home-limited"
check "file size limit 0: nothing left" "$(find "$work/home-limited/.config/quorvane" -mindepth 1)" ""
: >"$work/home-file/.config/quorvane"
start_fails "settings folder blocked by a file" "$work/elsewhere" "$calculator" "" "$work/home-file"
# Standard error is a file that the limit binds, 2 bytes short of its 1024: the failure
# message is cut there, without the limit's signal, and the status is still 1.
head -c 1022 /dev/zero >"$work/limited.err"
status=0
(cd "$work/elsewhere" && ulimit -f 1 && HOME=$work/home-file exec timeout 20 "$calculator") \
    >/dev/null 2>>"$work/limited.err" || status=$?
check "message cut by a file size limit: exit status" "$status" 1
check "message cut by a file size limit: its beginning" \
    "$(tail -c +1023 "$work/limited.err")" "$(basename "$calculator" | head -c 2)"

# The real start: from another working directory, with a fresh home.
mkdir "$work/home"
start_window "$work/elsewhere" "$calculator" HOME="$work/home"
[[ -n $window ]] || { echo "FAIL: no window appeared"; exit 1; }
timeout 10 xdotool windowfocus --sync "$window"
geometry=$(xwininfo -id "$window")
check "window size" "$(awk '/-geometry/ {print $2}' <<<"$geometry" | cut -d+ -f1)" "$default_size"
hints=$(xprop -id "$window" WM_NORMAL_HINTS)
check "not resizable" \
    "$(grep -E 'program specified (minimum|maximum) size' <<<"$hints" | awk '{print $5 "x" $7}' | sort -u)" \
    "$default_size"
check "new settings file" "$(tr '\n' '|' <"$work/home/.config/quorvane/setup.ini")" \
    "[Settings]|width = $default_width||"

# Dark appearance: the window's own background, outside the display frame.
colour=$("$probe" pixel "$window" 4 4 2>/dev/null)
brightness=$(( (16#${colour:1:2} + 16#${colour:3:2} + 16#${colour:5:2}) / 3 ))
check "dark background ($colour)" "$((brightness < 96))" 1

# Every key rule, each case from a cleared entry.
key_names=()
add_key_names() { local key; for key in $1; do key_names+=("${key#ctrl+}"); done; }
each_key_case "$key_cases" add_key_names
map_keysyms "${key_names[@]}"
key_case() {  # keys, expected display
    xdotool key Escape $1
    display_shows "keys $1" "$2"
}
each_key_case "$key_cases" key_case

# Clicks by button identifier, at the cells of the button table.
read_grid "$button_cells" "$window"
click AC
click 9
click +
click 1
click =
display_shows "clicked 9 + 1 =" "10"

# Paste: Ctrl+V and Shift+Insert type what another client holds on the clipboard, a line
# end as Return; the middle button over the display types the primary selection.
xclip -selection clipboard -quiet <<<$'12+3\n4' >/dev/null 2>&1 &
clipboard_owner=$!
sleep 0.3
xdotool key Escape ctrl+v
display_shows "Ctrl+V pastes the clipboard" "154"
xdotool key Escape shift+Insert
display_shows "Shift+Insert pastes the clipboard" "154"
kill "$clipboard_owner" 2>/dev/null || true
printf '2*3\n' | xclip -selection primary -quiet >/dev/null 2>&1 &
selection_owner=$!
sleep 0.3
xdotool key Escape mousemove --window "$window" $((default_width / 2)) 40 click 2
display_shows "the middle button pastes the primary selection" "6"
kill "$selection_owner" 2>/dev/null || true

# Hover help for AC: one override-redirect pop-up 30 pixels above the button's corner (at
# the default width it ends at the window's right edge instead, further left).
# The pointer rests where the pop-up covers the button, which is where an input-opaque
# pop-up would take the pointer and flicker.
read -r ac_x ac_y <<<"$(cell_corner AC)"
xdotool mousemove --window "$window" $((ac_x + 15)) $((ac_y + 7))
sleep 0.3
first=$(popups)
check "one pop-up above the button's corner, inside the window" "$(cut -d' ' -f2 <<<"$first")" \
    "$([[ -n $first ]] && popup_place "${first%% *}" "$ac_x" "$ac_y")"
# A pop-up that took the pointer would be destroyed and rebuilt many times a second.
rebuilt=0
for _ in $(seq 10); do
    sleep 0.1
    [[ -n $first && $(popups) == "$first" ]] || rebuilt=$((rebuilt + 1))
done
check "the same pop-up stays while the pointer rests under it" "$rebuilt" 0
xdotool key Escape 1 2
display_shows "keys still reach the window under a pop-up" "12"
xdotool mousemove --window "$window" 4 4
sleep 0.3
check "pop-up gone after the pointer leaves" "$(popups)" ""

# Closing the window ends the program with status 0.
close_window
check "exit status after closing the window" "$exit_status" 0

finish
