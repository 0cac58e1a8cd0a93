#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# The calculator through the real accessibility bus, as a screen reader sees it: on a
# private X server and a private session bus, which starts the AT-SPI bus on demand.
#   accessibility.sh CALCULATOR BUTTON_CELLS
set -uo pipefail

calculator=$(readlink -f "$1")
button_cells=$(readlink -f "$2")
here=$(dirname "$(readlink -f "$0")")
source "$here/../shared/x11.sh"
require_tools dbus-run-session /usr/libexec/at-spi-bus-launcher
# The system's Python, which holds pyatspi (python3-pyatspi), whatever python3 is on PATH.
python=/usr/bin/python3
"$python" -c 'import pyatspi' || { echo "FAIL: pyatspi is not installed"; exit 1; }
start_x
mkdir "$work/home"
HOME=$work/home dbus-run-session -- "$python" "$here/accessibility.py" "$calculator" "$button_cells"
