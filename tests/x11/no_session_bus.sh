#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# Without a session bus in the environment, a start and a close leave nothing behind: no
# bus started by D-Bus autolaunch (dbus-launch, from dbus-x11, which must be installed for
# this to prove anything), no file outside the settings folder.
#   no_session_bus.sh CALCULATOR X11_PROBE
set -uo pipefail

calculator=$(readlink -f "$1")
probe=$(readlink -f "$2")
source "$(dirname "$(readlink -f "$0")")/../shared/x11.sh"
require_tools xdotool dbus-launch
start_x
unset DBUS_SESSION_BUS_ADDRESS
mkdir "$work/home"

# Every process started from this run carries the mark in its environment.
mark="QUORVANE_NO_BUS_TEST=$$-$RANDOM"
marked_processes() {
    local environ
    for environ in /proc/[0-9]*/environ; do
        tr '\0' '\n' 2>/dev/null <"$environ" | grep -qxF "$mark" && basename "$(dirname "$environ")"
    done
}
dbus_in_tmp() { find /tmp -maxdepth 1 -name 'dbus-*' -newer "$work/display" 2>/dev/null; }

start_window "$work" "$calculator" "$mark" HOME="$work/home"
[[ -n $window ]] || { echo "FAIL: no window appeared"; exit 1; }
close_window
check "exit status after closing the window" "$exit_status" 0

left=$(marked_processes)
check "no process left running" "$(for pid in $left; do tr '\0' ' ' <"/proc/$pid/cmdline"; echo; done)" ""
# Whatever was left is ended here, so a failed run leaves nothing behind either.
for pid in $left; do kill -9 "$pid" 2>/dev/null; done
check "files in the home folder" "$(cd "$work/home" && find . -mindepth 1 | sort | tr '\n' ' ')" \
    "./.config ./.config/quorvane ./.config/quorvane/setup.ini "
check "files in the runtime folder" "$(cd "$XDG_RUNTIME_DIR" && find . -mindepth 1 | tr '\n' ' ')" ""
check "bus sockets in /tmp" "$(dbus_in_tmp | tr '\n' ' ')" ""
check "nothing on the error stream" "$(head -c 300 "$work/app.err")" ""
finish
