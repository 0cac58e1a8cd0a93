#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# The Windows zip builds reproducibly: the source tree copied to another folder, its files
# dated now, built there with another umask by `./calc windows` (from the same dependency
# cache), gives a zip that is byte for byte the one given, which was built from the same
# commit.
#   reproducible_zip.sh ZIP SOURCE_DIR
set -uo pipefail

zip=$(readlink -f "$1")
source_dir=$(readlink -f "$2")
source "$(dirname "$(readlink -f "$0")")/../shared/session.sh"
require_tools git tar sha256sum unzip
[[ -f $zip ]] || { echo "FAIL: no zip at $1"; exit 1; }

# The copy has no history, so it is given the time that `./calc windows` takes from the
# last commit.
SOURCE_DATE_EPOCH=$(git -C "$source_dir" log -1 --format=%ct) ||
    { echo "FAIL: $source_dir has no commit"; exit 1; }
export SOURCE_DATE_EPOCH

# The tracked files as they stand in the working tree.
copy=$work/another/folder/quorvane
mkdir -p "$copy"
(cd "$source_dir" && git ls-files -z | tar --null -T - --ignore-failed-read -cf -) |
    (umask 0002 && tar -x --touch -f - -C "$copy")
rebuilt=$(cd "$copy" && umask 0002 && ./calc windows 2>"$work/build.log") ||
    { echo "FAIL: ./calc windows in the copy"; tail -n 30 "$work/build.log"; exit 1; }

check "same file name" "$(basename "$rebuilt")" "$(basename "$zip")"
first=$(sha256sum <"$zip" | cut -d' ' -f1)
second=$(sha256sum <"$rebuilt" | cut -d' ' -f1)
echo "sha256 of $zip: $first"
echo "sha256 of $rebuilt: $second"
check "the two zips are byte-identical" "$second" "$first"
if [[ $first != "$second" ]]; then
    # Where they differ: the entries' names, sizes, modes and times, then their contents.
    diff <(zipinfo -l "$zip" | sed '1d;$d') <(zipinfo -l "$rebuilt" | sed '1d;$d') | head -n 20
    mkdir "$work/first" "$work/second"
    unzip -q "$zip" -d "$work/first"
    unzip -q "$rebuilt" -d "$work/second"
    diff -rq "$work/first" "$work/second" | head -n 20
fi

finish
