#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# Starts that a careless or hostile environment makes hard, each of which must still show
# the window and end with status 0 at its close: standard streams closed with no runtime
# folder (Qt then warns, and a closed standard error would be the X connection). Buses
# that never answer are stuck_buses.sh's.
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

finish
