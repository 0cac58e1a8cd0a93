#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# What the Windows zip holds, checked file by file:
#   zip_contents.sh ZIP OBJDUMP WINDRES SOURCE_DIR VERSION PRODUCT_NAME ICONS_DIR
# - the program's resources: the icon named IDI_ICON1, whose images are the PNG files of
#   ICONS_DIR byte for byte; the version resource (product name, VERSION, the licence);
#   the manifest (Windows 10 and 11, per-monitor DPI awareness, long paths);
# - every program and DLL stripped, with no time in its PE header;
# - SOURCES.txt naming each DLL under a source package and version;
# - licenses/INDEX.txt naming every licence text, the Unicode licence among them;
# - no path of the build machine: not the source folder, not the Windows build folder
#   (the zip's), not the dependency cache's folders.
set -uo pipefail

zip=$(readlink -f "$1")
objdump=$2
windres=$3
source_dir=$(readlink -f "$4")
version=$5
product=$6
icons_dir=$(readlink -f "$7")
source "$(dirname "$(readlink -f "$0")")/../shared/session.sh"
require_tools unzip python3 "$objdump" "$windres"

unzip -q "$zip" -d "$work/zip"
app=$(find "$work/zip" -name '*.exe' -print -quit)
[[ -n $app ]] || { echo "FAIL: no program in $zip"; exit 1; }
folder=$(dirname "$app")

# The resources, as a resource script (text) and as a binary resource file.
"$windres" -J coff -i "$app" -O rc -o "$work/resources.rc" ||
    { echo "FAIL: $windres cannot read the resources of $app"; exit 1; }
"$windres" -J coff -i "$app" -O res -o "$work/resources.res"
value() { sed -n "s/^ *VALUE \"$1\", \"\(.*\)\"$/\1/p" "$work/resources.rc"; }
check "ProductName" "$(value ProductName)" "$product"
check "ProductVersion" "$(value ProductVersion)" "$version"
check "FileVersion" "$(value FileVersion)" "$version"
check "FileDescription" "$(value FileDescription)" "$product"
copyright=$(grep -m1 '^Copyright ' "$source_dir/LICENSE")
licence=$(head -n1 "$source_dir/LICENSE")
check "LegalCopyright names the copyright and the licence" "$(value LegalCopyright)" \
    "$copyright, $licence"
# The manifest's lines as the resource script quotes them.
manifest=$(sed -n '/RT_MANIFEST/,/^END/p' "$work/resources.rc")
has() { grep -qF -- "$2" <<<"$manifest" && echo yes || echo "no $2"; }
check "the manifest declares Windows 10 and 11" \
    "$(has x '<supportedOS Id=""{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}""/>')" yes
check "the manifest asks for per-monitor DPI awareness, version 2 first" \
    "$(has x '>PerMonitorV2, PerMonitor</dpiAwareness>')" yes
check "the manifest allows long paths" "$(has x '>true</longPathAware>')" yes
# Each image of the icon group IDI_ICON1 is one of the PNG files, every file once.
icon=$(python3 "$(dirname "$(readlink -f "$0")")/resources.py" "$work/resources.res" icon IDI_ICON1 \
    "$icons_dir"/*.png)
check "the icon IDI_ICON1 holds every PNG image of $icons_dir" "$icon" "the PNG files"

# Stripped, and no time in the PE header.
binaries=$(cd "$folder" && find . -name '*.exe' -o -name '*.dll' | sed 's|^\./||' | sort)
unstripped=
stamped=
for binary in $binaries; do
    headers=$("$objdump" -h -p "$folder/$binary")
    grep -q ' \.debug_' <<<"$headers" && unstripped+=" $binary"
    grep -q '^Time/Date.*1970$' <<<"$headers" || stamped+=" $binary"
done
check "every program and DLL is stripped" "$unstripped" ""
check "no PE header carries a time" "$stamped" ""

# SOURCES.txt: every DLL named on an indented line, below its source's "PACKAGE VERSION"
# line.
named=$(sed -n 's/^    //p' "$folder/SOURCES.txt" 2>/dev/null | tr ' ' '\n')
unnamed=
for binary in $binaries; do
    [[ $binary == *.dll ]] || continue
    grep -qxF "$binary" <<<"$named" || unnamed+=" $binary"
done
check "SOURCES.txt names every DLL" "$unnamed" ""
unversioned=$(awk '/^    / && prev ~ /^[^ ]/ && split(prev, f, " ") != 2 {print prev} {prev = $0}' \
    "$folder/SOURCES.txt" 2>/dev/null)
check "each source package in SOURCES.txt has its version" "$unversioned" ""

# licenses/INDEX.txt: every text in the folder, and only those.
index=$folder/licenses/INDEX.txt
listed=$(sed -n 's/^    //p' "$index" 2>/dev/null | sort)
present=$(cd "$folder/licenses" && find . -type f ! -name INDEX.txt | sed 's|^\./||' | sort)
check "licenses/INDEX.txt lists every licence text" "$(comm -3 <(echo "$listed") <(echo "$present"))" ""
check "the Unicode licence is there" \
    "$(grep -rlF 'UNICODE, INC. LICENSE AGREEMENT' "$folder/licenses" | wc -l)" 1

# No path of the build machine. The Windows build folder holds the zip; the dependency
# cache is named in that build's CMake cache.
windows_build=$(dirname "$zip")
prefix=$(sed -n 's/^CALC_WINDOWS_PREFIX:PATH=//p' "$windows_build/CMakeCache.txt")
paths=("$source_dir" "$windows_build")
[[ -n $prefix ]] && paths+=("$(dirname "$prefix")")
for path in "${paths[@]}"; do
    check "no file names $path" "$(grep -rlaF "$path" "$work/zip" | sed "s|^$work/zip/||")" ""
done

finish
