#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# The package builds reproducibly: the source tree copied to another folder, its files
# dated now, built there with another umask by `./calc package`, gives a package that is
# byte for byte the one given, which was built from the same commit.
#   reproducible.sh PACKAGE.deb SOURCE_DIR
set -uo pipefail

package=$(readlink -f "$1")
source_dir=$(readlink -f "$2")
source "$(dirname "$(readlink -f "$0")")/../shared/session.sh"
require_tools git tar sha256sum dpkg-deb
[[ -f $package ]] || { echo "FAIL: no package at $1"; exit 1; }

# The copy has no history, so it is given the time that `./calc package` takes from the
# last commit.
SOURCE_DATE_EPOCH=$(git -C "$source_dir" log -1 --format=%ct) ||
    { echo "FAIL: $source_dir has no commit"; exit 1; }
export SOURCE_DATE_EPOCH

# The tracked files as they stand in the working tree.
copy=$work/another/folder/quorvane
mkdir -p "$copy"
(cd "$source_dir" && git ls-files -z | tar --null -T - --ignore-failed-read -cf -) |
    (umask 0002 && tar -x --touch -f - -C "$copy")
rebuilt=$(cd "$copy" && umask 0002 && ./calc package 2>"$work/build.log") ||
    { echo "FAIL: ./calc package in the copy"; tail -n 30 "$work/build.log"; exit 1; }

check "same file name" "$(basename "$rebuilt")" "$(basename "$package")"
first=$(sha256sum <"$package" | cut -d' ' -f1)
second=$(sha256sum <"$rebuilt" | cut -d' ' -f1)
echo "sha256 of $package: $first"
echo "sha256 of $rebuilt: $second"
check "the two packages are byte-identical" "$second" "$first"
if [[ $first != "$second" ]]; then
    # Where they differ: file modes, owners and times, then the files' contents.
    diff <(dpkg-deb -c "$package") <(dpkg-deb -c "$rebuilt") | head -n 20
    diff <(dpkg-deb -I "$package" md5sums) <(dpkg-deb -I "$rebuilt" md5sums) | head -n 20
fi

finish
