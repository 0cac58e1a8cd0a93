#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# The package builds reproducibly: the source tree copied to another folder, its files
# dated now, built there with another umask and without ccache by `./calc package`, gives
# a package that is byte for byte the one given, which was built from the same commit
# through ccache.
#   reproducible.sh PACKAGE.deb SOURCE_DIR
set -uo pipefail

package=$(readlink -f "$1")
source_dir=$(readlink -f "$2")
source "$(dirname "$(readlink -f "$0")")/../shared/session.sh"
require_tools git tar sha256sum dpkg-deb
[[ -f $package ]] || { echo "FAIL: no package at $1"; exit 1; }

rebuilt=$(rebuild_elsewhere "$source_dir" package) || exit 1
check "same file name" "$(basename "$rebuilt")" "$(basename "$package")"
if ! same_bytes packages "$package" "$rebuilt"; then
    # Where they differ: file modes, owners and times, then the files' contents.
    diff <(dpkg-deb -c "$package") <(dpkg-deb -c "$rebuilt") | head -n 20
    diff <(dpkg-deb -I "$package" md5sums) <(dpkg-deb -I "$rebuilt" md5sums) | head -n 20
fi

finish
