#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# tests/debian13/root.sh PACKAGE...
#
# Makes a Debian 13 (trixie) root with the given packages installed, or finds the one made
# before, and prints its path; progress goes to standard error. Run as root: debootstrap
# fetches the base system from the Debian archive that apt uses here, or the one that
# CALC_DEBIAN_ARCHIVE names (its signature checked against Debian's keyring), and apt
# inside the root installs the packages from it.
#
# The root lies in the user's cache, named by a key of everything that shapes it: the
# release, the archive, the packages and this script. A root that exists is complete: it is
# made under a temporary name and renamed only at the end, so a cut-short build is never
# used. The downloaded packages are kept beside it for the next root.
set -euo pipefail

SUITE=trixie
CACHE_ROOT=${XDG_CACHE_HOME:-$HOME/.cache}/quorvane-calculator
SELF=$(readlink -f "$0")

log() { echo "debian13-root: $*" >&2; }
die() { log "$*"; exit 1; }

(($#)) || die "usage: $0 PACKAGE..."
[[ $(id -u) -eq 0 ]] || die "making a root needs root (debootstrap, chroot, mounts)"
command -v debootstrap >/dev/null || die "debootstrap is not installed"

# The archive that apt uses on this machine, Debian's main one where none is named.
archive() {
  local uri
  uri=$(grep -hsE '^URIs:' /etc/apt/sources.list.d/*.sources | awk '$2 ~ /\/debian\/?$/ {print $2; exit}')
  [[ -n $uri ]] ||
    uri=$(grep -hsE '^deb ' /etc/apt/sources.list | awk '$2 ~ /\/debian\/?$/ {print $2; exit}')
  echo "${uri:-http://deb.debian.org/debian}"
}
MIRROR=${CALC_DEBIAN_ARCHIVE:-$(archive)}

packages=("$@")
KEY=$(printf '%s\n' "$SUITE" "$MIRROR" "${packages[*]}" "$(sha256sum <"$SELF")" |
        sha256sum | cut -c1-16)
ROOT=$CACHE_ROOT/debian13-$KEY
if [[ -d $ROOT ]]; then
  echo "$ROOT"
  exit 0
fi

ARCHIVES=$CACHE_ROOT/debian-archives/$SUITE
mkdir -p "$ARCHIVES/partial"
WORK=$(mktemp -d "$CACHE_ROOT/building-debian13-$KEY.XXXXXX")
root=$WORK/root

# Unmounts whatever is mounted inside the root, and removes the work folder only when
# nothing is: a bind of /dev left under it would otherwise be emptied by rm.
cleanup() {
  umount -R "$root/proc" "$root/dev" "$root/var/cache/apt/archives" 2>/dev/null || true
  if findmnt -rn -o TARGET | grep -qF "$WORK/"; then
    log "mounts remain under $WORK: left in place"
  else
    rm -rf "$WORK"
  fi
}
trap cleanup EXIT

started=$SECONDS
log "debootstrap $SUITE from $MIRROR"
debootstrap --variant=minbase --cache-dir="$ARCHIVES" "$SUITE" "$root" "$MIRROR" \
  >"$WORK/debootstrap.log" 2>&1 ||
  { tail -n 20 "$WORK/debootstrap.log" >&2; die "debootstrap of $SUITE from $MIRROR failed"; }

# Services are never started inside the root; apt fetches into the shared download cache.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
mount --make-rslave "$root/dev"
mount --bind "$ARCHIVES" "$root/var/cache/apt/archives"
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
              DEBIAN_FRONTEND=noninteractive LANG=C.UTF-8 "$@"; }
log "installing ${#packages[@]} packages"
{
  in_root apt-get -q -o APT::Sandbox::User=root update &&
  in_root apt-get -q -y -o APT::Sandbox::User=root install --no-install-recommends \
    "${packages[@]}"
} >"$WORK/apt.log" 2>&1 ||
  { tail -n 20 "$WORK/apt.log" >&2; die "installing the packages in the $SUITE root failed"; }
umount -R "$root/proc" "$root/dev" "$root/var/cache/apt/archives"
# The stage inside needs no network.
rm "$root/etc/resolv.conf"

mv "$root" "$ROOT"
log "made $ROOT in $((SECONDS - started)) s"
echo "$ROOT"
