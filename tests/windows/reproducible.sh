#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# The Windows zip and installer build reproducibly: the source tree copied to another
# folder, its files dated now, built there with another umask and without ccache by
# `./calc windows` (from the same dependency cache), gives a zip, and an installer, that
# are byte for byte the ones given, which were built from the same commit through ccache.
#   reproducible.sh ZIP SOURCE_DIR [INSTALLER]
set -uo pipefail

zip=$(readlink -f "$1")
source_dir=$(readlink -f "$2")
installer=${3:+$(readlink -f "$3")}
source "$(dirname "$(readlink -f "$0")")/../shared/session.sh"
require_tools git tar sha256sum unzip cmp
[[ -f $zip ]] || { echo "FAIL: no zip at $1"; exit 1; }
[[ -z $installer || -f $installer ]] || { echo "FAIL: no installer at $3"; exit 1; }

# `./calc windows` prints the zip's path, then the installer's.
rebuilt=$(rebuild_elsewhere "$source_dir" windows) || exit 1
{ read -r rebuilt_zip; read -r rebuilt_installer; } <<<"$rebuilt"
check "same zip name" "$(basename "$rebuilt_zip")" "$(basename "$zip")"
if ! same_bytes zips "$zip" "$rebuilt_zip"; then
    # Where they differ: the entries' names, sizes, modes and times, then their contents.
    diff <(zipinfo -l "$zip" | sed '1d;$d') <(zipinfo -l "$rebuilt_zip" | sed '1d;$d') |
        head -n 20
    mkdir "$work/first" "$work/second"
    unzip -q "$zip" -d "$work/first"
    unzip -q "$rebuilt_zip" -d "$work/second"
    diff -rq "$work/first" "$work/second" | head -n 20
fi

if [[ -n $installer ]]; then
    check "same installer name" "$(basename "$rebuilt_installer")" "$(basename "$installer")"
    # Its files are compressed as one stream: the first differing bytes and their count.
    same_bytes installers "$installer" "$rebuilt_installer" ||
        cmp -l "$installer" "$rebuilt_installer" |
        awk 'NR <= 5 {print} END {print NR " bytes differ"}'
fi

finish
