#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# The Windows program from its portable zip, under Wine on a private X server: unpacked
# into a folder whose name holds a space and a non-ASCII letter, started from a fresh
# Wine prefix with one Wine server for the whole run, and driven with real keys and clicks.
#   program.sh WINE64 WINESERVER ZIP X11_PROBE BUTTON_CELLS KEY_CASES [SCREENSHOT_DIR]
# With SCREENSHOT_DIR, also saves windows.png, windows-popup.png and windows-144dpi.png.
# Wine runs as an unprivileged user when the test runs as root, as a user's desktop does
# (root could write into a read-only folder).
set -uo pipefail

wine=$1
wineserver=$2
zip=$(readlink -f "$3")
probe=$(readlink -f "$4")
button_cells=$(readlink -f "$5")
key_cases=$(readlink -f "$6")
shots=${7:+$(readlink -f "$7")}
source "$(dirname "$(readlink -f "$0")")/../shared/x11.sh"
source "$(dirname "$(readlink -f "$0")")/wine.sh"
require_tools xdotool xwininfo xmodmap unzip setpriv "$wine" "$wineserver"
read_widths "$button_cells"
start_x

folder="$work/Calc Prüfung"
mkdir "$folder"
unzip -q "$zip" -d "$folder"
app=$(find "$folder" -name '*.exe' -print -quit)
app_dir=$(dirname "$app")
check "the zip holds one folder with the program" "$(dirname "$app_dir")" "$folder"

setup_wine_user "$folder"

# Wine reads the keymap once at start: the keysyms that the key table needs get keys first.
key_names=()
add_key_names() { local key; for key in $1; do key_names+=("${key#ctrl+}"); done; }
each_key_case "$key_cases" add_key_names
map_keysyms "${key_names[@]}" U0663

as_wine_user "$wineserver" -p
as_wine_user "$wine" wineboot --init >/dev/null 2>&1 || { echo "FAIL: wineboot"; exit 1; }

# The pop-ups of the program: Wine keeps a 1 x 1 unmanaged window of its own mapped at
# (-1, -1), which is left out.
tooltip_popups() {
    local id position
    popups | while read -r id position; do
        [[ $(xwininfo -id "$id" | awk '/^ *Width:/ {print $2}') -gt 1 ]] && echo "$id $position"
    done
}

# Starts the program; sets app_pid and window, and start_ms (the time to the window).
start_app() {
    local started=$(date +%s%N)
    (cd "$work" && exec "${wine_user[@]}" "$wine" "$app" >"$work/app.out" 2>"$work/app.err") &
    app_pid=$!
    started_pids+=("$app_pid")
    window=$(wait_window)
    start_ms=$((($(date +%s%N) - started) / 1000000))
    [[ -n $window ]] || { echo "FAIL: no window appeared"; cat "$work/app.err"; exit 1; }
    timeout 10 xdotool windowfocus --sync "$window" 2>/dev/null
}
close_app() {
    "$probe" close "$window"
    wait_exit "$app_pid"
}

# A folder that cannot be written ends start-up with a message box and status 1. The box
# is titled with the product's name, so it cannot be taken for the window.
chmod a-w "$app_dir"
(cd "$work" && exec "${wine_user[@]}" "$wine" "$app" >/dev/null 2>"$work/readonly.err") &
app_pid=$!
started_pids+=("$app_pid")
box=$(wait_window "^$CALC_PRODUCT_NAME\$")
check "a message box shows the start-up failure" "$([[ -n $box ]] && echo shown)" shown
[[ -n $shots && -n $box ]] && "$probe" grab "$shots/windows-message-box.png" "$box"
[[ -n $box ]] && xdotool key --window "$box" Return 2>/dev/null
wait_exit "$app_pid"
check "status after a start-up failure" "$exit_status" 1
check "the message names the settings file" \
    "$(grep -c 'setup.ini' "$work/readonly.err")" 1
check "nothing was written" "$(find "$app_dir" -maxdepth 1 -name 'setup.ini*' | wc -l)" 0
chmod u+w "$app_dir"

# A start-up failure of the platform plugin is one message box, then status 1. Qt shows a
# box of its own when it finds no plugin it can load, titled with the program's name; the
# program's own box has the product's name.
one_box() {  # name, text of the message on standard error
    (cd "$work" && exec "${wine_user[@]}" "$wine" "$app" >/dev/null 2>"$work/plugin.err") &
    app_pid=$!
    started_pids+=("$app_pid")
    local box second=
    box=$(wait_window "^($CALC_PRODUCT_NAME|quorvane-calculator)\$")
    check "$1: a message box" "$([[ -n $box ]] && echo shown)" shown
    [[ -n $box ]] && xdotool key --window "$box" Return 2>/dev/null
    # Until the program ends, any box of it that shows is a second one.
    for _ in $(seq 100); do
        kill -0 "$app_pid" 2>/dev/null || break
        second=$(xdotool search --onlyvisible --name "^($CALC_PRODUCT_NAME|quorvane-calculator)\$" \
                 2>/dev/null | grep -vx "$box" | head -n1)
        [[ -n $second ]] && break
        sleep 0.05
    done
    check "$1: no second message box" "$second" ""
    [[ -n $second ]] && xdotool key --window "$second" Return 2>/dev/null
    wait_exit "$app_pid"
    check "$1: status" "$exit_status" 1
    check "$1: the message" "$(grep -c "^$(basename "$app" .exe): .*$2" "$work/plugin.err")" 1
}
mv "$app_dir/platforms" "$work/platforms"
# The program's own box, naming the plugin.
one_box "no platforms folder" "qwindows.dll"
# A DLL that loads but is no Qt plugin: Qt's box alone.
mkdir "$app_dir/platforms"
cp "$app_dir/libgcc_s_seh-1.dll" "$app_dir/platforms/qwindows.dll"
((${#wine_user[@]})) && chown -R 65534:65534 "$app_dir/platforms"
one_box "no Qt plugin in platforms" ""
rm -r "$app_dir/platforms"
mv "$work/platforms" "$app_dir/platforms"

# The first start writes setup.ini beside the program, with Windows line ends.
start_app
echo "window after $start_ms ms under Wine"
as_characters() { od -An -c | tr -s ' \n' ' '; }
check "setup.ini beside the program" "$(as_characters <"$app_dir/setup.ini")" \
    "$(printf '[Settings]\r\nwidth = %d\r\n\r\n' "$default_width" | as_characters)"
check "window size" "$(window_size "$window")" "$default_size"
check "window title" "$(xdotool getwindowname "$window")" "Calculator"

key_case() {  # keys, expected display
    xdotool key --delay 20 Escape $1
    display_shows "keys $1" "$2"
}
each_key_case "$key_cases" key_case
key_case "2 plus 3 asterisk 4 Return" 14
key_case "U0663 plus 1 Return" 4

read_grid "$button_cells" "$window"
click AC
click 9
click +
click 1
click =
display_shows "clicked AC 9 + 1 =" "10"

xdotool key Escape 9 9 9
click x!
xdotool key Return
check "999! is copied whole" "$(copies_factorial_999)" 1

for row in "Syntax Error|minus Return" "Cannot divide by zero|1 slash 0 Return" \
           "Result is too high|2 asciicircum 2 0 0 0 Return"; do
    key_case "${row#*|}" "${row%%|*}"
done
xdotool key Escape 1 2 3 4 5 6 7 8 9
display_shows "digits" "123456789"
xdotool key End
# The pointer rests outside the buttons, so no pop-up stands in the picture.
xdotool mousemove --window "$window" 4 4
sleep 0.3
[[ -n $shots ]] && "$probe" grab "$shots/windows.png" "$window"

# Hover help for AC: one pop-up 30 pixels above the button's corner (or further left, ending
# at the window's right edge), steady, taking no focus, gone when the pointer leaves.
read -r ac_x ac_y <<<"$(cell_corner AC)"
xdotool mousemove --window "$window" $(cell_middle AC)
first=
for _ in $(seq 40); do
    first=$(tooltip_popups)
    [[ -n $first ]] && break
    sleep 0.05
done
check "one pop-up above the button's corner, inside the window" "$(cut -d' ' -f2 <<<"$first")" \
    "$([[ -n $first ]] && popup_place "${first%% *}" "$ac_x" "$ac_y")"
rebuilt=0
for _ in $(seq 10); do
    sleep 0.1
    [[ -n $first && $(tooltip_popups) == "$first" ]] || rebuilt=$((rebuilt + 1))
done
check "the same pop-up stays while the pointer rests" "$rebuilt" 0
[[ -n $shots ]] && "$probe" grab "$shots/windows-popup.png"
xdotool key Escape 1 2
display_shows "keys still reach the window under a pop-up" "12"
xdotool mousemove --window "$window" 4 4
gone=$first
for _ in $(seq 40); do
    gone=$(tooltip_popups)
    [[ -z $gone ]] && break
    sleep 0.05
done
check "pop-up gone after the pointer leaves" "$gone" ""

close_app
check "exit status after closing the window" "$exit_status" 0

# The width from the settings file sizes the window.
printf '[Settings]\r\nwidth = %d\r\n' "$min_width" >"$app_dir/setup.ini"
size=$("$button_cells" --window "$min_width")
start_app
check "width $min_width gives a $size window" "$(wait_size "$window" "$size")" "$size"
close_app

# At 144 DPI (Wine's LogPixels) everything scales by 1.5, the window's size too.
printf '[Settings]\r\nwidth = %d\r\n' "$default_width" >"$app_dir/setup.ini"
as_wine_user "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f \
    >/dev/null 2>&1
start_app
size="$((${default_size%x*} * 3 / 2))x$((${default_size#*x} * 3 / 2))"
check "144 DPI window size" "$(wait_size "$window" "$size")" "$size"
# The cells of the default width's layout, scaled by 1.5 to the screen's pixels.
read -r x y <<<"$(cell_middle x!)"
xdotool key Escape 9 9 9
xdotool mousemove --window "$window" $((x * 3 / 2)) $((y * 3 / 2)) click 1
xdotool key Return
check "a click at 144 DPI reaches x!" "$(copies_factorial_999)" 1
xdotool key End
xdotool mousemove --window "$window" 4 4
sleep 0.3
[[ -n $shots ]] && "$probe" grab "$shots/windows-144dpi.png" "$window"
close_app

finish
