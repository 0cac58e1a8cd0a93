#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# The per-user installer, under Wine on a private X server, in a fresh Wine prefix of an
# unprivileged user:
#   installer.sh WINE64 WINESERVER INSTALLER ZIP X11_PROBE BUTTON_CELLS WINDRES MAKENSIS
#                SOURCE_DIR VERSION
# with CALC_PRODUCT_NAME, CALC_DEVELOPER, CALC_APP_ID and CMAKE in the environment.
# - What it carries: the program's icon, the version resource, a manifest that asks for no
#   administrator rights.
# - Over an older version (made here by packaging/windows/installer.cmake from a folder
#   with a file that this version lacks), a silent install leaves exactly the zip's files
#   and the uninstaller in %LOCALAPPDATA%\Programs, a Start-menu shortcut and the user's
#   Uninstall entry, and nothing of the older version.
# - Started from the shortcut, the program shows its window and writes setup.ini beside it.
# - Installing again keeps setup.ini byte for byte.
# - A silent uninstall leaves setup.ini alone in its folder; the uninstaller's window
#   removes it and the folder when the user says so.
set -uo pipefail

wine=$1
wineserver=$2
installer=$(readlink -f "$3")
zip=$(readlink -f "$4")
probe=$(readlink -f "$5")
button_cells=$(readlink -f "$6")
windres=$7
makensis=$8
source_dir=$(readlink -f "$9")
version=${10}
source "$(dirname "$(readlink -f "$0")")/../shared/x11.sh"
source "$(dirname "$(readlink -f "$0")")/wine.sh"
require_tools xdotool unzip cmp setpriv python3 "$wine" "$wineserver" "$windres" "$makensis" \
    "$CMAKE"
read_widths "$button_cells"
[[ -f $installer ]] || { echo "FAIL: no installer at $3"; exit 1; }
# The Wine user runs a copy: the build tree may lie where only its owner can read, such as
# a clone in root's home.
cp "$installer" "$work/" && chmod a+r "$work/$(basename "$installer")"
installer=$work/$(basename "$installer")

# What it carries: the version resource, the program's icon (NSIS numbers the installer's
# icon group 103), and a manifest that runs it with the user's own rights.
"$windres" -J coff -i "$installer" -O rc -o "$work/installer.rc" ||
    { echo "FAIL: $windres cannot read the resources of $installer"; exit 1; }
"$windres" -J coff -i "$installer" -O res -o "$work/installer.res"
value() { sed -n "s/^ *VALUE \"$1\", \"\(.*\)\"$/\1/p" "$work/installer.rc"; }
check "ProductName" "$(value ProductName)" "$CALC_PRODUCT_NAME"
check "ProductVersion" "$(value ProductVersion)" "$version"
check "CompanyName" "$(value CompanyName)" "$CALC_DEVELOPER"
check "LegalCopyright" "$(value LegalCopyright)" \
    "$(grep -m1 '^Copyright ' "$source_dir/LICENSE"), $(head -n1 "$source_dir/LICENSE")"
resources=$(dirname "$(readlink -f "$0")")/resources.py
check "the installer's icon is the program's" \
    "$(python3 "$resources" "$work/installer.res" icon 103 "$source_dir"/packaging/icons/*.png)" \
    "the PNG files"
check "the installer asks for no administrator rights" \
    "$(python3 "$resources" "$work/installer.res" manifest |
       grep -o 'requestedExecutionLevel level="[A-Za-z]*"')" \
    'requestedExecutionLevel level="asInvoker"'

unzip -q "$zip" -d "$work/zip"
app=$(find "$work/zip" -name '*.exe' -print -quit)
[[ -n $app ]] || { echo "FAIL: no program in $zip"; exit 1; }
zip_folder=$(dirname "$app")
program=$(basename "$app")

# The older version: the program's name and licence, and a file of its own.
old=$work/old
mkdir -p "$old/stage/old"
cp "$zip_folder/LICENSE" "$old/stage/"
echo "an older program" >"$old/stage/$program"
echo "a file that later versions do not have" >"$old/stage/old/stale.txt"
python3 "$source_dir/packaging/windows/make_icon.py" "$old/icon.ico" \
    "$source_dir"/packaging/icons/*.png
"$CMAKE" -DCPACK_TEMPORARY_DIRECTORY="$old/stage" -DCPACK_TOPLEVEL_DIRECTORY="$old" \
    -DCPACK_PACKAGE_FILE_NAME=older -DCPACK_PACKAGE_VERSION=0.0.1 \
    -DCPACK_CALC_PRODUCT_NAME="$CALC_PRODUCT_NAME" -DCPACK_CALC_PUBLISHER="$CALC_DEVELOPER" \
    -DCPACK_CALC_APP_ID="$CALC_APP_ID" -DCPACK_CALC_PROGRAM="$program" \
    -DCPACK_CALC_ICON="$old/icon.ico" -DCPACK_CALC_MAKENSIS="$makensis" \
    -P "$source_dir/packaging/windows/installer.cmake" >"$work/older.log" 2>&1 ||
    { echo "FAIL: the older version's installer"; cat "$work/older.log"; exit 1; }

start_x
setup_wine_user
as_wine_user "$wine" wineboot --init >/dev/null 2>&1 || { echo "FAIL: wineboot"; exit 1; }
# Waits until every Windows process has ended, those that a program started too (an
# uninstaller goes on in a copy of itself). Those still running after a minute are ended.
wine_idle() {
    as_wine_user timeout 60 "$wineserver" -w && return
    check "Windows processes end within a minute" "still running" ended
    stop_wine
}
# Runs a Windows program and waits until it and what it started have ended; returns the
# program's status.
run_windows() {  # program, argument...
    local status=0
    as_wine_user "$wine" "$@" >>"$work/wine.log" 2>&1 || status=$?
    wine_idle
    return $status
}

user_dir=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public)
user=$(basename "$user_dir")
folder="$user_dir/AppData/Local/Programs/$CALC_PRODUCT_NAME"
windows_folder="C:\\users\\$user\\AppData\\Local\\Programs\\$CALC_PRODUCT_NAME"
shortcut="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/$CALC_PRODUCT_NAME.lnk"
uninstall_key="Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$CALC_APP_ID"
entry() {  # HKCU or HKLM; prints the Uninstall entry's values, one "name|value" a line
    as_wine_user "$wine" reg query "$1\\$uninstall_key" 2>/dev/null | tr -d '\r' |
        sed -En 's/^ +([A-Za-z]+) +REG_[A-Z_]+ +(.*)$/\1|\2/p'
}
# The folder's files against the zip's, which the installer holds, and its uninstaller.
differences() {  # file left out of the comparison...
    local excluded=() name
    for name in uninstall.exe "$@"; do excluded+=(-x "$name"); done
    diff -rq "${excluded[@]}" "$zip_folder" "$folder" 2>&1 | sed "s|$work/||g"
    [[ -f $folder/uninstall.exe ]] || echo "no uninstall.exe"
}

run_windows "$old/older-setup.exe" /S
check "the older version is installed" "$(cat "$folder/old/stale.txt" 2>&1)" \
    "a file that later versions do not have"

started=$(date +%s%N)
run_windows "$installer" /S
check "silent install over the older version: status" "$?" 0
echo "silent install in $((($(date +%s%N) - started) / 1000000)) ms under Wine"
check "the folder holds the zip's files and the uninstaller, nothing older" "$(differences)" ""
check "the Start-menu shortcut" "$([[ -f $shortcut ]] && echo there)" there
bytes=$(find "$zip_folder" -type f -printf '%s\n' | awk '{sum += $1} END {print sum}')
entry HKCU >"$work/entry"
echo "The Uninstall entry:"
sed 's/^/    /' "$work/entry"
for row in "DisplayName|$CALC_PRODUCT_NAME" "DisplayVersion|$version" \
           "Publisher|$CALC_DEVELOPER" "DisplayIcon|$windows_folder\\$program" \
           "InstallLocation|$windows_folder" \
           "UninstallString|\"$windows_folder\\uninstall.exe\"" \
           "QuietUninstallString|\"$windows_folder\\uninstall.exe\" /S" \
           "EstimatedSize|$(printf '0x%x' $(((bytes + 1023) / 1024)))"; do
    check "Uninstall entry: ${row%%|*}" "$(sed -n "s/^${row%%|*}|//p" "$work/entry")" \
        "${row#*|}"
done
check "no entry for all users" "$(entry HKLM)" ""

# Started from the shortcut, in the folder that the shortcut names.
(cd "$work" && exec "${wine_user[@]}" "$wine" start /wait /unix "$shortcut" \
    >"$work/app.out" 2>"$work/app.err") &
app_pid=$!
started_pids+=("$app_pid")
window=$(wait_window)
check "the shortcut starts the program" "$([[ -n $window ]] && echo window)" window
as_characters() { od -An -c | tr -s ' \n' ' '; }
check "the program writes setup.ini beside itself" \
    "$(as_characters <"$folder/setup.ini" 2>&1)" \
    "$(printf '[Settings]\r\nwidth = %d\r\n\r\n' "$default_width" | as_characters)"
[[ -n $window ]] && "$probe" close "$window"
wait_exit "$app_pid"
check "exit status after closing the window" "$exit_status" 0
wine_idle

# The user's own settings, kept through an installation over them.
printf '[Settings]\r\n; narrow\r\nwidth = %d\r\n' "$min_width" >"$work/settings"
as_wine_user cp "$work/settings" "$folder/setup.ini"
run_windows "$installer" /S
check "installing again: status" "$?" 0
check "installing again keeps setup.ini byte for byte" \
    "$(cmp "$work/settings" "$folder/setup.ini" 2>&1 && echo same)" same
check "installing again leaves the zip's files" "$(differences setup.ini)" ""

run_windows "$folder/uninstall.exe" /S
check "a silent uninstall leaves setup.ini alone in its folder" \
    "$(cd "$folder" && find . -mindepth 1 | sed 's|^\./||')" setup.ini
check "setup.ini is unchanged" "$(cmp "$work/settings" "$folder/setup.ini" 2>&1 && echo same)" same
check "the shortcut is gone" "$([[ -e $shortcut ]] && echo there)" ""
check "the Uninstall entry is gone" "$(entry HKCU)" ""

# With no version installed, the folder is the default one; through the uninstaller's
# window: its confirmation page, the question about the settings (answered yes), the page
# of its progress.
run_windows "$installer" /S
check "with no version installed, it installs into %LOCALAPPDATA%\\Programs" \
    "$(differences setup.ini)" ""
# The page and the question share one title, which ends in its last word (a page's blank
# subtitle would add a space).
title="^$CALC_PRODUCT_NAME $version Uninstall\$"
as_wine_user "$wine" "$folder/uninstall.exe" >>"$work/wine.log" 2>&1
page=$(wait_window "$title")
check "the uninstaller's window" "$([[ -n $page ]] && echo shown)" shown
if [[ -n $page ]]; then
    timeout 10 xdotool windowfocus --sync "$page" 2>/dev/null
    xdotool key Return
    question=
    for _ in $(seq 100); do
        question=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | grep -vx "$page" |
                   head -n1)
        [[ -n $question ]] && break
        sleep 0.1
    done
    check "the uninstaller asks about the settings" "$([[ -n $question ]] && echo asked)" asked
    [[ -n $question ]] && timeout 10 xdotool windowfocus --sync "$question" 2>/dev/null &&
        xdotool key alt+y
    # Once the folder is gone, the page's Close button ends the uninstaller.
    for _ in $(seq 100); do
        [[ -e $folder ]] || break
        sleep 0.1
    done
    timeout 10 xdotool windowfocus --sync "$page" 2>/dev/null
    xdotool key Return
fi
wine_idle
check "asked to, the uninstaller removes the settings and the folder" \
    "$([[ -e $folder ]] && echo left || echo gone)" gone

finish
