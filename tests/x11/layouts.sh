#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# Keyboard layouts whose circumflex is a dead key, on a private X server: text that Qt's
# compose input method commits reaches the calculator as typed text, one character or
# several at once.
#   layouts.sh CALCULATOR X11_PROBE
set -uo pipefail

calculator=$(readlink -f "$1")
probe=$(readlink -f "$2")
source "$(dirname "$(readlink -f "$0")")/../shared/x11.sh"
require_tools xdotool setxkbmap
start_x

# The compose sequences of the locale, and two of the user's own that commit several
# characters at once: digits, which are typed whole, and a text that is not all digits,
# which is ignored whole.
cat >"$work/Compose" <<'COMPOSE'
include "%L"
<dead_circumflex> <a> : "42"
<dead_circumflex> <m> : "+-"
COMPOSE

# On de, the circumflex is the key left of 1; on fr, the key right of P. Both are dead:
# the key, then space, types "^".
for layout in de fr; do
    setxkbmap "$layout" || { echo "FAIL: setxkbmap $layout"; exit 1; }
    start_window "$work" "$calculator" QT_IM_MODULE=compose XCOMPOSEFILE="$work/Compose"
    [[ -n $window ]] || { echo "FAIL: no window appeared with the $layout layout"; exit 1; }
    timeout 10 xdotool windowfocus --sync "$window"
    xdotool key 2 dead_circumflex space 3
    display_shows "$layout: 2, dead circumflex, space, 3" "2³"
    xdotool key Return
    display_shows "$layout: ... Return" "8"
    xdotool key Escape 1 plus dead_circumflex a
    display_shows "$layout: 1 + and a composed 42" "1+42"
    xdotool key Escape 7 dead_circumflex m dead_circumflex a
    display_shows "$layout: 7, a composed +-, a composed 42" "742"
    close_window
    check "$layout: exit status after closing the window" "$exit_status" 0
done

finish
