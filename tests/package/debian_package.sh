#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# The Debian package made by `./calc package`: its files, its fields, what lintian and the
# desktop validators say, and the program unpacked from it computing on a private X server.
# With --install (on a throwaway system only, such as the Debian 13 stage's root), the
# package is also installed with dpkg, which checks that its dependencies exist under
# these names, started from its installed path, and purged.
#   debian_package.sh PACKAGE.deb X11_PROBE BUTTON_CELLS [--install]
set -uo pipefail

package=$(readlink -f "$1")
probe=$(readlink -f "$2")
button_cells=$(readlink -f "$3")
install=${4:-}
source_dir=$(readlink -f "$(dirname "$0")/../..")
source "$(dirname "$(readlink -f "$0")")/../shared/x11.sh"
require_tools xdotool xwininfo xprop
read_widths "$button_cells"
start_x

require_tools dpkg-deb lintian desktop-file-validate appstreamcli
[[ -f $package ]] || { echo "FAIL: no package at $1"; exit 1; }

# Exactly these files, nothing for tests or development.
expected() {
    echo ./usr/bin/quorvane-calculator
    echo ./usr/share/applications/org.quorvane.Calculator.desktop
    echo ./usr/share/metainfo/org.quorvane.Calculator.metainfo.xml
    echo ./usr/share/man/man1/quorvane-calculator.1.gz
    echo ./usr/share/doc/quorvane-calculator/copyright
    echo ./usr/share/doc/quorvane-calculator/changelog.gz
    echo ./usr/share/lintian/overrides/quorvane-calculator
    "$button_cells" --buttons | cut -f4 | sed 's|^|./usr/share/quorvane-calculator/assets/|'
    local file size
    for file in "$source_dir"/packaging/icons/*.png; do
        size=$(basename "$file" .png)
        echo "./usr/share/quorvane-calculator/icons/$size.png"
        echo "./usr/share/icons/hicolor/${size}x$size/apps/org.quorvane.Calculator.png"
    done
}
check "file list" \
    "$(diff <(expected | sort) <(dpkg-deb -c "$package" | awk '$1 !~ /^d/ {print $6}' | sort))" ""

field() { dpkg-deb -f "$package" "$1"; }
version=$(field Version)
upstream_version=${version%%~*}
# The version names the Debian release it was built on, as backports do.
release=$(. /etc/os-release && [[ $ID == debian ]] && echo "$VERSION_ID")
if [[ -n $release ]]; then
    check "version $version names Debian $release" "${version##*~}" "deb$release"
fi
# The libraries' packages by the names that this release gives them (Debian 13 added
# "t64" to many), found from the files this system's packages hold.
library_package() {  # file name
    dpkg-query -S "*/$1" 2>/dev/null | head -n1 | cut -d: -f1
}
depends=$(field Depends)
for name in $(grep -v '^#' "$source_dir/packaging/runtime-depends") \
            "$(library_package libQt6Widgets.so.6)" "$(library_package libgmp.so.10)"; do
    check "depends on $name" "$(tr ',' '\n' <<<"$depends" | awk '{print $1}' | grep -cx "$name")" 1
done
recommends=$(field Recommends)
for name in $(grep -v '^#' "$source_dir/packaging/runtime-recommends"); do
    check "recommends $name" "$(tr ',' '\n' <<<"$recommends" | awk '{print $1}' | grep -cx "$name")" 1
done
check "extended description" "$(field Description | tail -n +2 | grep -c .)" \
    "$(field Description | tail -n +2 | wc -l)"

root=$work/root
dpkg-deb -x "$package" "$root"
share=$root/usr/share
check "metainfo release is the upstream version" \
    "$(grep -o '<release version="[^"]*"' "$share/metainfo/org.quorvane.Calculator.metainfo.xml" |
       cut -d'"' -f2)" "$upstream_version"
check "manual page names the upstream version" \
    "$(zcat "$share/man/man1/quorvane-calculator.1.gz" |
       grep -c "^\.TH .*\"Quorvane Calculator $upstream_version\"")" 1
check "changelog names the package version" \
    "$(zcat "$share/doc/quorvane-calculator/changelog.gz" | head -n1 | grep -o '([^)]*)')" "($version)"
check "desktop entry validates" \
    "$(desktop-file-validate "$share/applications/org.quorvane.Calculator.desktop" 2>&1)" ""
check "metainfo validates" \
    "$(appstreamcli validate --no-net "$share/metainfo/org.quorvane.Calculator.metainfo.xml" \
       >"$work/appstream.log" 2>&1 && echo valid)" valid
grep -v '^$' "$work/appstream.log"
# What software centres show beyond the validator's rules: a summary short enough for a
# tile (the AppStream guideline is 35 characters) and a developer with an id and a name.
{ read -r summary; read -r developer_id; read -r developer_name; } < <(/usr/bin/python3 -c '
import sys, xml.etree.ElementTree as tree
component = tree.parse(sys.argv[1]).getroot()
print(component.findtext("summary", "").strip())
print(component.find("developer").get("id", "") if component.find("developer") is not None else "")
print(component.findtext("developer/name", "").strip())' "$share/metainfo/org.quorvane.Calculator.metainfo.xml")
check "metainfo summary of at most 35 characters ('$summary')" "$((${#summary} <= 35))" 1
check "metainfo developer has an id" "$([[ -n $developer_id ]] && echo yes)" yes
check "metainfo developer has a name" "$developer_name" "The Quorvane Calculator authors"

# Every lintian finding down to the pedantic ones, shown by severity; any finding fails.
lintian --tag-display-limit 0 -EI --pedantic "$package" 2>/dev/null >"$work/lintian.log"
sed 's/^/  lintian: /' "$work/lintian.log"
for severity in E W I P; do
    echo "lintian $severity: $(grep -c "^$severity:" "$work/lintian.log")"
done
check "lintian findings" "$(grep -c '^[EWIP]:' "$work/lintian.log")" 0

# The unpacked program, with a fresh home: its window, and 2+3x4= typed on the keyboard.
mkdir "$work/elsewhere"
start_window "$work/elsewhere" "$root/usr/bin/quorvane-calculator"
check "window size" "$([[ -n $window ]] && window_size "$window")" "$default_size"
if [[ -n $window ]]; then
    timeout 10 xdotool windowfocus --sync "$window"
    xdotool type --delay 20 '2+3*4'
    xdotool key Return
    display_shows "2+3x4= shows 14" 14
else
    check "2+3x4= shows 14" "no window" 14
fi
close_window
check "exit status after closing the window" "$exit_status" 0

if [[ $install == --install ]]; then
    name=$(field Package)
    installed=yes
    dpkg -i "$package" >"$work/dpkg.log" 2>&1 || { installed=no; cat "$work/dpkg.log"; }
    check "dpkg installs the package with its dependencies" "$installed" yes
    entry=/usr/share/applications/org.quorvane.Calculator.desktop
    check "installed desktop entry validates" "$(desktop-file-validate "$entry" 2>&1)" ""
    check "installed desktop entry starts a program on the PATH" \
        "$(command -v "$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")")" /usr/bin/quorvane-calculator
    check "installed manual page" \
        "$(zcat /usr/share/man/man1/quorvane-calculator.1.gz 2>/dev/null | grep -c '^\.TH ')" 1
    start_window "$work/elsewhere" /usr/bin/quorvane-calculator
    check "installed: window size" "$([[ -n $window ]] && window_size "$window")" "$default_size"
    close_window
    check "installed: exit status after closing the window" "$exit_status" 0
    dpkg --purge "$name" >"$work/purge.log" 2>&1 || cat "$work/purge.log"
    check "purged: dpkg no longer lists it" \
        "$(dpkg-query -W -f='${Status}' "$name" 2>/dev/null)" ""
    check "purged: none of its files is left" \
        "$(dpkg-deb -c "$package" | awk '$1 !~ /^d/ {print substr($6, 2)}' |
           while read -r file; do [[ -e $file ]] && echo "$file"; done)" ""
fi

finish
