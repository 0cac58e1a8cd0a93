#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# Starts that a careless or hostile environment makes hard, each of which must still show
# the window and end with status 0 at its close: standard streams closed with no runtime
# folder (Qt then warns, and a closed standard error would be the X connection), and
# window icons that cannot serve. Then starts with no display to reach, each refused with
# one line of the program's own that names the variable or the display, and a platform
# that needs no display. Buses that never answer are stuck_buses.sh's.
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

# A start with no display to reach: status 1, the one line, nothing on standard output,
# and so never the toolkit's own message (its advice to reinstall). Each row starts from
# no display variables and no QT_QPA_PLATFORM, then sets those it gives.
refused() {  # name, the line after the program's name, VARIABLE=value...
    local name=$1 expected=$2 status=0
    shift 2
    mkdir "$work/home-$name"
    (cd "$work" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
        HOME="$work/home-$name" "$@" timeout 20 "$calculator" >"$work/refused.out" 2>"$work/refused.err") ||
        status=$?
    check "$name: exit status" "$status" 1
    check "$name: standard error" "$(head -c 400 "$work/refused.err")" "$(basename "$calculator"): $expected"
    check "$name: standard output" "$(head -c 400 "$work/refused.out")" ""
}
# An X display number that no server serves: no socket file, no abstract socket, no lock.
none=99
while [[ -e /tmp/.X11-unix/X$none || -e /tmp/.X$none-lock ]] ||
      grep -q "@/tmp/.X11-unix/X$none\$" /proc/net/unix; do
    none=$((none + 1))
done
no_socket=quorvane-no-such-socket
refused "no display variables" "Cannot start: neither DISPLAY nor WAYLAND_DISPLAY is set"
refused "DISPLAY with no server" "Cannot open the X display :$none" DISPLAY=":$none"
refused "DISPLAY that names no display" "Cannot open the X display :nonexistent" \
    DISPLAY=:nonexistent QT_QPA_PLATFORM=xcb
refused "WAYLAND_DISPLAY with no socket" "Cannot connect to the Wayland display $no_socket" \
    WAYLAND_DISPLAY="$no_socket"
refused "neither display answers" \
    "Cannot open the X display :$none or connect to the Wayland display $no_socket" \
    DISPLAY=":$none" WAYLAND_DISPLAY="$no_socket"
# QT_QPA_PLATFORM narrows the displays to those of the platforms it names.
refused "QT_QPA_PLATFORM=xcb without DISPLAY" "Cannot start: DISPLAY is not set" \
    QT_QPA_PLATFORM=xcb WAYLAND_DISPLAY="$no_socket"
refused "QT_QPA_PLATFORM=wayland beside a working X display" \
    "Cannot connect to the Wayland display $no_socket" \
    QT_QPA_PLATFORM=wayland DISPLAY="$DISPLAY" WAYLAND_DISPLAY="$no_socket"

# The offscreen platform needs no display: with no display variables the program starts,
# creates its settings file and keeps running until it is ended.
mkdir "$work/home-offscreen"
(cd "$work" && exec env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen \
    HOME="$work/home-offscreen" "$calculator" >/dev/null 2>"$work/offscreen.err") &
app_pid=$!
started_pids+=("$app_pid")
settings=$work/home-offscreen/.config/quorvane/setup.ini
for _ in $(seq 400); do
    [[ -e $settings ]] && break
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.05
done
check "offscreen without a display: settings file" "$([[ -e $settings ]] && echo created)" created
check "offscreen without a display: still running" \
    "$(kill -0 "$app_pid" 2>/dev/null && echo running || cat "$work/offscreen.err")" running
kill "$app_pid" 2>/dev/null
finish
