#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# tests/debian13/stage.sh ROOT
#
# Runs `./calc test-system --install-package` inside a Debian 13 root made by root.sh: the
# library, window, X11 and accessibility tests and the Debian package built there, checked
# there, installed and purged, all with that release's compiler and Qt. The root itself is
# never changed: the stage works in an overlay of it that is thrown away at the end. The
# source is the tracked files of this tree as they stand, with its git history.
set -euo pipefail

root_dir=$(readlink -f "$1")
source_dir=$(readlink -f "$(dirname "$0")/../..")
CACHE_ROOT=${XDG_CACHE_HOME:-$HOME/.cache}/quorvane-calculator

log() { echo "debian13-stage: $*" >&2; }
[[ -d $root_dir/usr ]] || { log "no root at $1"; exit 1; }

work=$(mktemp -d /var/tmp/quorvane-debian13.XXXXXX)
root=$work/root
mkdir "$work/upper" "$work/overlay-work" "$root"
cleanup() {
  # What still runs inside the root (the stage was interrupted) holds its mounts.
  local proc
  for proc in /proc/[0-9]*; do
    [[ $(readlink "$proc/root" 2>/dev/null) == "$root" ]] && kill -9 "${proc#/proc/}" 2>/dev/null
  done
  umount -R "$root" 2>/dev/null || true
  if findmnt -rn -o TARGET | grep -qF "$work/"; then
    log "mounts remain under $work: left in place"
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

mount -t overlay overlay \
  -o "lowerdir=$root_dir,upperdir=$work/upper,workdir=$work/overlay-work" "$root"
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
mount --make-rslave "$root/dev"
# The root's own compiler cache, kept between stages.
mkdir -p "$CACHE_ROOT/ccache-debian13" "$root/root/.cache/quorvane-calculator/ccache"
mount --bind "$CACHE_ROOT/ccache-debian13" "$root/root/.cache/quorvane-calculator/ccache"

src=$root/src/quorvane-calculator
mkdir -p "$src"
(cd "$source_dir" && git ls-files -z | tar --null -T - --ignore-failed-read -cf -) |
  tar -x -f - -C "$src"
cp -a "$(git -C "$source_dir" rev-parse --absolute-git-dir)" "$src/.git"

log "running the tests inside $(. "$root/etc/os-release" && echo "$PRETTY_NAME")"
# In the background, so that an interruption reaches the traps above at once.
chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
  TERM=dumb bash -c 'cd /src/quorvane-calculator && ./calc test-system --install-package' &
wait "$!"
