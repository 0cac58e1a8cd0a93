#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# The Windows zip builds reproducibly: the source tree copied to another folder, its files
# dated now, built there with another umask and without ccache by `./calc windows` (from
# the same dependency cache), gives a zip that is byte for byte the one given, which was
# built from the same commit through ccache.
#   reproducible_zip.sh ZIP SOURCE_DIR
set -uo pipefail

zip=$(readlink -f "$1")
source_dir=$(readlink -f "$2")
source "$(dirname "$(readlink -f "$0")")/../shared/session.sh"
require_tools git tar sha256sum unzip
[[ -f $zip ]] || { echo "FAIL: no zip at $1"; exit 1; }

rebuilt=$(rebuild_elsewhere "$source_dir" windows) || exit 1
check "same file name" "$(basename "$rebuilt")" "$(basename "$zip")"
if ! same_bytes zips "$zip" "$rebuilt"; then
    # Where they differ: the entries' names, sizes, modes and times, then their contents.
    diff <(zipinfo -l "$zip" | sed '1d;$d') <(zipinfo -l "$rebuilt" | sed '1d;$d') | head -n 20
    mkdir "$work/first" "$work/second"
    unzip -q "$zip" -d "$work/first"
    unzip -q "$rebuilt" -d "$work/second"
    diff -rq "$work/first" "$work/second" | head -n 20
fi

finish
