#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# What the screen reader Orca says while the calculator is used from the keyboard, on a
# private X server and a private session bus with its accessibility bus.
#   screen_reader.sh CALCULATOR BUTTON_CELLS
set -uo pipefail

calculator=$(readlink -f "$1")
button_cells=$(readlink -f "$2")
here=$(dirname "$(readlink -f "$0")")
source "$here/../shared/x11.sh"
require_tools orca unshare xdotool dbus-run-session /usr/libexec/at-spi-bus-launcher
# The system's Python, which holds pyatspi (python3-pyatspi), whatever python3 is on PATH.
python=/usr/bin/python3
"$python" -c 'import pyatspi' || { echo "FAIL: pyatspi is not installed"; exit 1; }
start_x
mkdir "$work/home"
# Orca's speech goes only to its log: a speech server that it started would outlive the
# test, so the one it would start is a command that fails.
HOME=$work/home SPEECHD_CMD=/bin/false \
    dbus-run-session -- "$python" -u "$here/screen_reader.py" "$calculator" "$button_cells"
