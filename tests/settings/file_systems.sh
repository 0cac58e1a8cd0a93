#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# The settings file's creation on real file systems rather than on the shim's stand-ins:
# ext4 through the kernel, tmpfs, and ext4 through FUSE (fuse2fs, on libfuse 2, which
# makes no unnamed files). On each, the settings tests' rows of first starts that race,
# starts killed part-way, and entries that are never replaced run with their sandboxes
# there. The file systems are mounted in a mount namespace of the test's own, which ends
# with it; mounting needs root.
#   file_systems.sh SETTINGS_TESTS
set -uo pipefail

tests=$(readlink -f "$1")
PATH=$PATH:/usr/sbin:/sbin
if [[ ${CALC_IN_OWN_MOUNTS:-} != 1 ]]; then
    [[ $(id -u) == 0 ]] || { echo "FAIL: mounting the file systems needs root"; exit 1; }
    for tool in unshare mkfs.ext4 fuse2fs; do
        command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
    done
    CALC_IN_OWN_MOUNTS=1 exec unshare --mount --propagation private bash "$0" "$@"
fi

work=$(mktemp -d)
fuse_pid=
cleanup() {
    umount "$work/fuse" "$work/tmpfs" "$work/ext4" 2>/dev/null
    [[ -n $fuse_pid ]] && kill "$fuse_pid" 2>/dev/null && wait "$fuse_pid"
    rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/ext4" "$work/tmpfs" "$work/fuse"
truncate -s 64M "$work/ext4.img" "$work/fuse.img"
mkfs.ext4 -q -F "$work/ext4.img" && mkfs.ext4 -q -F "$work/fuse.img" ||
    { echo "FAIL: mkfs.ext4"; exit 1; }
mount -o loop "$work/ext4.img" "$work/ext4" || { echo "FAIL: cannot mount ext4"; exit 1; }
mount -t tmpfs tmpfs "$work/tmpfs" || { echo "FAIL: cannot mount tmpfs"; exit 1; }
fuse2fs -f "$work/fuse.img" "$work/fuse" 2>"$work/fuse.log" &
fuse_pid=$!
for _ in $(seq 100); do
    [[ $(findmnt -n -o FSTYPE "$work/fuse") == fuse* ]] && break
    sleep 0.05
done
[[ $(findmnt -n -o FSTYPE "$work/fuse") == fuse* ]] ||
    { echo "FAIL: fuse2fs did not mount"; cat "$work/fuse.log"; exit 1; }

rows='Linux/Simultaneous.*:Linux/KilledStart.*:Linux/OnFileSystem.*'
rows+=':*/ExistingEntry.*:Settings/Beside.*:Settings/FirstStart.*'
failures=0
for name in ext4 tmpfs fuse; do
    echo "== $name: $(findmnt -n -o FSTYPE "$work/$name")"
    TMPDIR=$work/$name "$tests" --gtest_filter="$rows" --gtest_brief=1 || failures=$((failures + 1))
    left=$(find "$work/$name" -mindepth 1 -maxdepth 1 ! -name lost+found)
    [[ -z $left ]] || { echo "FAIL: $name: left behind: $left"; failures=$((failures + 1)); }
done
echo "$failures file systems failed"
((failures == 0))
