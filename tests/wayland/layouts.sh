#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# The German layout, whose circumflex is a dead key, in a headless Wayland session (sway)
# with the calculator as a Wayland client of its own: text that Qt's compose input method
# commits reaches the calculator as typed text, one character or several at once. The
# keys are typed with wtype.
#   layouts.sh CALCULATOR VIRTUAL_INPUT
# A missing tool or a compositor that cannot be started fails the test.
set -uo pipefail

calculator=$(readlink -f "$1")
virtual_input=$(readlink -f "$2")

source "$(dirname "$(readlink -f "$0")")/private_wayland.sh"
require_tools wtype wl-paste
start_sway
swaymsg -q 'input type:keyboard xkb_layout de' || { echo "FAIL: no de layout in sway"; exit 1; }

# The program and its files where the session's user can read them, laid out as built.
mkdir -p "$work/app/bin"
cp "$calculator" "$work/app/bin/"
cp -r "$(dirname "$calculator")/../share" "$work/app/"
chmod -R a+rX "$work/app"
program=$work/app/bin/$(basename "$calculator")

# The compose sequences of the locale, and two of the user's own that commit several
# characters at once: digits, which are typed whole, and a text that is not all digits,
# which is ignored whole.
cat >"$work/Compose" <<'COMPOSE'
include "%L"
<dead_circumflex> <a> : "42"
<dead_circumflex> <m> : "+-"
COMPOSE
chmod 644 "$work/Compose"

# The display is read back through the virtual keyboard of the shared script.
start_input "$virtual_input"
"${AS_SESSION_USER[@]}" WAYLAND_DISPLAY="$session_display" XDG_SESSION_TYPE=wayland \
    QT_QPA_PLATFORM=wayland XCOMPOSEFILE="$work/Compose" "$program" 2>"$work/app.err" &
app_pid=$!
started_pids+=("$app_pid")
read -r _ _ _ _ focused shell _ <<<"$(wait_window_of "$app_pid")"
if [[ -z ${shell:-} ]]; then
    echo "FAIL: no window appeared"
    cat "$work/app.err"
    exit 1
fi
check "a Wayland client of its own" "$shell" xdg_shell
check "window has the keyboard focus" "$focused" 1

# Types keys from a cleared entry with one wtype, then reads the display until it shows the
# text. Each wtype is a keyboard of its own: as it appears, the compositor moves the keyboard
# focus away from the window and back, and Qt makes a Wayland window active again only after
# a round trip, composing nothing meanwhile. Keys lost in that moment are typed again, up to
# five times; each sequence starts by clearing the entry, so typing it again changes nothing
# else.
typed_shows() {  # name, expected display, wtype arguments...
    local name=$1 expected=$2 text=
    shift 2
    for _ in 1 2 3 4 5; do
        wtype -k Shift_L -k Escape "$@"
        for _ in $(seq 20); do
            copy_display
            text=$(read_clipboard)
            [[ $text == "$expected" ]] && break 2
            sleep 0.05
        done
        echo "note: $name: got '$text', typing it again"
    done
    check "$name" "$text" "$expected"
}
typed_shows "2, dead circumflex, space, 3" "2³" 2 -k dead_circumflex -k space 3
typed_shows "... Return" "8" 2 -k dead_circumflex -k space 3 -k Return
typed_shows "1 + and a composed 42" "1+42" 1 + -k dead_circumflex a
typed_shows "7, a composed +-, a composed 42" "742" 7 -k dead_circumflex m -k dead_circumflex a

swaymsg -q "[pid=$app_pid] kill"
wait_exit "$app_pid"
check "exit status after closing the window" "$exit_status" 0

finish
