#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# Windows gives Linux's digits: calc-replay built for Windows, run under Wine beside the
# DLLs of the program's zip, against this tree's calc-replay.
#   digits.sh WINE64 WINESERVER ZIP WINDOWS_REPLAY LINUX_REPLAY RANDOM_SEQUENCES
#             SESSION_INPUT COUNT SEED MAX_PERCENT
# First the bytes: a recorded session and lines with CR LF and a 0x1A byte give the same
# output on both. Then COUNT random key sequences drawn from SEED: every difference is
# listed, and the test fails on a difference in a sequence without ^, sqrt or ln, or when
# more than MAX_PERCENT per cent of the sequences differ.
set -uo pipefail

wine=$1
wineserver=$2
zip=$(readlink -f "$3")
windows_replay=$(readlink -f "$4")
linux_replay=$(readlink -f "$5")
random_sequences=$(readlink -f "$6")
session_input=$(readlink -f "$7")
count=$8
seed=$9
max_percent=${10}
source "$(dirname "$(readlink -f "$0")")/../shared/session.sh"
require_tools unzip cmp "$wine" "$wineserver"

unzip -q "$zip" -d "$work/zip"
app=$(find "$work/zip" -name '*.exe' -print -quit)
[[ -n $app ]] || { echo "FAIL: no program in $zip"; exit 1; }
# Beside the program, calc-replay loads the DLLs that the zip ships (GMP, MPFR, the MinGW
# runtime).
replay=$(dirname "$app")/calc-replay.exe
cp "$windows_replay" "$replay"

export WINEPREFIX=$work/wine WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir "$WINEPREFIX"
stop_wine() { "$wineserver" -k 2>/dev/null; }
cleanup_hooks+=(stop_wine)
"$wineserver" -p
"$wine" wineboot --init >/dev/null 2>&1 || { echo "FAIL: wineboot"; exit 1; }

# The same bytes out for the same bytes in, carriage returns and a 0x1A byte included.
{ cat "$session_input"; printf 'AC\n1\r\n2\r\n+\n3\0324\n=\n'; } >"$work/bytes.txt"
"$linux_replay" <"$work/bytes.txt" >"$work/bytes.linux" 2>/dev/null
"$wine" "$replay" <"$work/bytes.txt" >"$work/bytes.windows" 2>/dev/null
check "the Windows output is Linux's byte for byte" \
    "$(cmp "$work/bytes.linux" "$work/bytes.windows" 2>&1 && echo same)" same

"$random_sequences" write "$count" "$seed" >"$work/input.txt" ||
    { echo "FAIL: random-sequences write"; exit 1; }
"$linux_replay" <"$work/input.txt" >"$work/linux.txt" ||
    { echo "FAIL: calc-replay on Linux"; exit 1; }
started=$(date +%s%N)
"$wine" "$replay" <"$work/input.txt" >"$work/windows.txt" ||
    { echo "FAIL: calc-replay under Wine"; exit 1; }
echo "$count sequences, $(wc -l <"$work/input.txt") lines, under Wine in" \
     "$((($(date +%s%N) - started) / 1000000)) ms"
"$random_sequences" compare "$count" "$seed" "$work/linux.txt" "$work/windows.txt" \
    "$max_percent"
check "the random sequences' displays on Windows against Linux" "$?" 0

finish
