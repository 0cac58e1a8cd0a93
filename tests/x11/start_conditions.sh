#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# Starts that a careless or hostile environment makes hard, each of which must still show
# the window and end with status 0 at its close: standard streams closed with no runtime
# folder (Qt then warns, and a closed standard error would be the X connection), and
# window icons that cannot serve. Buses that never answer are stuck_buses.sh's.
#   start_conditions.sh CALCULATOR X11_PROBE BUTTON_CELLS
set -uo pipefail

calculator=$(readlink -f "$1")
probe=$(readlink -f "$2")
button_cells=$(readlink -f "$3")
source "$(dirname "$(readlink -f "$0")")/../shared/x11.sh"
require_tools xdotool
read_widths "$button_cells"
start_x

# Waits for the window of the program started as $app_pid; sets $window.
find_window() {
    window=$(timeout 20 xdotool search --sync --all --onlyvisible --pid "$app_pid" \
             --name '^Calculator$' | head -n1)
}

# Standard input, output and error closed, XDG_RUNTIME_DIR unset.
mkdir "$work/home-closed"
(cd "$work" && exec env -u XDG_RUNTIME_DIR HOME="$work/home-closed" "$calculator" 0<&- 1>&- 2>&-) &
app_pid=$!
started_pids+=("$app_pid")
find_window
check "closed standard streams: window" "$([[ -n $window ]] && window_size "$window")" "$default_size"
close_window
check "closed standard streams: exit status" "$exit_status" 0

# Two icons that cannot serve: a file that is no image, and an image too large for the X
# server's request (Qt would drop the whole icon with it). Each is named once, and the
# window has the other sizes, the larger ones after its first frame.
mkdir -p "$work/icons-case/bin"
cp "$calculator" "$work/icons-case/bin/"
cp -r "$(dirname "$calculator")/../share" "$work/icons-case/"
icons=$(echo "$work"/icons-case/share/*/icons)
mapfile -t sizes < <(cd "$icons" && ls -- *.png | sed 's/\.png$//' | sort -n)
printf 'not a PNG' >"$icons/${sizes[0]}.png"
write_png "$icons/${sizes[-1]}.png" 6 0 2048
start_window "$work" "$work/icons-case/bin/$(basename "$calculator")"
check "icons that cannot serve: window" "$([[ -n $window ]] && window_size "$window")" "$default_size"
wanted=
for size in "${sizes[@]:1:${#sizes[@]}-2}"; do wanted+="${size}x${size} "; done
icon_sizes() { xprop -id "$window" _NET_WM_ICON | sed -n 's/.*Icon (\([0-9]*\) x \([0-9]*\)).*/\1x\2/p' | tr '\n' ' '; }
for _ in $(seq 100); do [[ $(icon_sizes) == "$wanted" ]] && break; sleep 0.05; done
check "icons that cannot serve: the other sizes" "$(icon_sizes)" "$wanted"
close_window
check "icons that cannot serve: exit status" "$exit_status" 0
name=$(basename "$calculator")
check "icons that cannot serve: each named once" "$(cat "$work/app.err")" \
    "$name: the window icon $icons/${sizes[0]}.png is left out: it is not a PNG image
$name: the window icon $icons/${sizes[-1]}.png is left out: the image is 2048 x 2048 pixels, more than 1024 x 1024"
finish
