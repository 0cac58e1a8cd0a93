#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# root.sh with an archive that cannot be reached (a closed port on this machine): it must
# fail with a message that names the step and the archive, print no root, and leave no
# root, no work folder and no mount in its cache.
set -uo pipefail

source "$(dirname "$(readlink -f "$0")")/../shared/session.sh"
require_tools debootstrap findmnt
root_sh=$(dirname "$(readlink -f "$0")")/root.sh

archive=http://127.0.0.1:9/debian
status=0
XDG_CACHE_HOME=$work/cache CALC_DEBIAN_ARCHIVE=$archive "$root_sh" hello \
    >"$work/stdout" 2>"$work/stderr" || status=$?
check "fails" "$((status != 0))" 1
check "says which step failed, and where from" \
    "$(grep -c "debootstrap of trixie from $archive failed" "$work/stderr")" 1
check "prints no root" "$(cat "$work/stdout")" ""
check "leaves no root or work folder" \
    "$(find "$work/cache/quorvane-calculator" -mindepth 1 -maxdepth 1 ! -name debian-archives)" ""
check "leaves no mount" "$(findmnt -rn -o TARGET | grep -cF "$work/")" 0
finish
