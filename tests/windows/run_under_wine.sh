#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# run_under_wine.sh WINE64 WINESERVER [--dll-dir=DIR...] PROGRAM.exe...
# Runs each Windows program once in a fresh Wine prefix that is removed afterwards; fails
# when any program fails. The DLLs that the programs load are found in the given folders.
# Wine's own start-up messages are kept out of the output.
set -euo pipefail
wine=$1 wineserver=$2
shift 2
wine_path=
while [[ ${1:-} == --dll-dir=* ]]; do
  dir=${1#--dll-dir=}
  wine_path+="${wine_path:+;}Z:${dir//\//\\}"
  shift
done
export WINEPATH=$wine_path

prefix=$(mktemp -d "${TMPDIR:-/tmp}/calc-wine-XXXXXX")
export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko installer dialogs in a fresh prefix.
export WINEDLLOVERRIDES="mscoree,mshtml="
finish() {
  "$wineserver" -k >/dev/null 2>&1 || true
  rm -rf "$prefix"
}
trap finish EXIT

# One server for the whole run; the prefix is set up before the first program starts.
"$wineserver" -p
if ! "$wine" wineboot --init >/dev/null 2>&1; then
  echo "Wine could not set up the prefix $prefix" >&2
  exit 1
fi

status=0
for program in "$@"; do
  echo "== $(basename "$program") under Wine"
  "$wine" "$program" || status=1
done
exit $status
