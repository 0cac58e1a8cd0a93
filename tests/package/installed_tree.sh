#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# The program as `cmake --install` lays it out: where its files go, and how it starts from
# that tree, from the tree moved elsewhere, and from a broken one.
#   installed_tree.sh CMAKE BUILD_DIR X11_PROBE BUTTON_CELLS
set -uo pipefail

cmake=$1
build=$(readlink -f "$2")
probe=$(readlink -f "$3")
button_cells=$(readlink -f "$4")
source "$(dirname "$(readlink -f "$0")")/../shared/x11.sh"
require_tools xdotool xwininfo xprop
read_widths "$button_cells"
start_x

prefix=$work/usr
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" ||
    { cat "$work/install.log"; exit 1; }
program=$prefix/bin/quorvane-calculator
files=$prefix/share/quorvane-calculator

# Only the program goes into bin/; its files go under share/.
check "bin/ holds only the program" "$(ls "$prefix/bin")" "quorvane-calculator"
check "assets/ holds the images of the button table, nothing else" \
    "$(diff <("$button_cells" --buttons | cut -f4 | sort) <(ls "$files/assets" | sort))" ""
for file in applications/org.quorvane.Calculator.desktop \
            metainfo/org.quorvane.Calculator.metainfo.xml \
            icons/hicolor/48x48/apps/org.quorvane.Calculator.png \
            man/man1/quorvane-calculator.1.gz doc/quorvane-calculator/copyright; do
    check "installs share/$file" "$([[ -s $prefix/share/$file ]] && echo yes)" yes
done

# The installed tree starts from an unrelated working folder.
mkdir "$work/elsewhere"
start_window "$work/elsewhere" "$program"
check "installed: window" "$([[ -n $window ]] && window_size "$window")" "$default_size"
check "installed: window icon from icons/" \
    "$(xprop -id "$window" _NET_WM_ICON 2>/dev/null | grep -c 'Icon (32 x 32)')" 1
check "installed: window class" "$(xprop -id "$window" WM_CLASS 2>/dev/null | cut -d' ' -f3-)" \
    '"quorvane-calculator", "quorvane-calculator"'
close_window
check "installed: exit status" "$exit_status" 0

# The whole tree moved into a folder whose name is not valid UTF-8, started through a link
# from a working folder whose assets/ holds no images: the program's files come from its
# own location, taken as bytes, never from the working folder.
moved=$work/$'moved-\xff\xfe'
mkdir "$moved"
mv "$prefix" "$moved/"
mkdir -p "$work/links" "$work/decoy/assets"
ln -s "$moved/usr/bin/quorvane-calculator" "$work/links/calculator"
for image in "$moved/usr/share/quorvane-calculator/assets/"*.png; do
    echo "not an image" >"$work/decoy/assets/$(basename "$image")"
done
start_window "$work/decoy" "$work/links/calculator"
check "moved to a non-UTF-8 folder, through a link: window" \
    "$([[ -n $window ]] && window_size "$window")" "$default_size"
close_window
check "moved: exit status" "$exit_status" 0

# Broken installs end start-up with a message and status 1, never a crash. An executable
# copied away from its files fails even where the working folder has them beside it.
mkdir -p "$work/copied/bin"
cp "$moved/usr/bin/quorvane-calculator" "$work/copied/bin/"
cp -r "$moved/usr/share/quorvane-calculator/assets" "$work/copied/"
start_fails "executable copied away from its files" "$work/copied" \
    "$work/copied/bin/quorvane-calculator" "Cannot find the program's files"
image=$("$button_cells" --buttons | tail -n1 | cut -f4)
rm "$moved/usr/share/quorvane-calculator/assets/$image"
start_fails "missing image" "$work/elsewhere" "$moved/usr/bin/quorvane-calculator" "$image"

finish
