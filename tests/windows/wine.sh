# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# Shared by the scripts that run the Windows program under Wine on the private X server
# of x11.sh (sourced after it, not run): a fresh Wine prefix of an unprivileged user, and
# finding a window by its title. Needs $wine and $wineserver.

# Sets up the prefix in $work/wine for Wine's user: an unprivileged one when the script
# runs as root, as a user's desktop does (root could write into a read-only folder and
# anywhere else), who gets the given folders. as_wine_user runs a command as that user.
# No Mono or Gecko installer dialogs in the fresh prefix, and no menu entries on the
# host's desktop for the shortcuts that programs make.
export WINEPREFIX=$work/wine WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wine_user=()
as_wine_user() { "${wine_user[@]}" "$@"; }
stop_wine() { as_wine_user "$wineserver" -k 2>/dev/null; }
cleanup_hooks+=(stop_wine)
setup_wine_user() {  # folder...
    chmod 755 "$work"
    if (($(id -u) == 0)); then
        wine_user=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$work/wine-home")
        mkdir "$work/wine-home" "$WINEPREFIX"
        chown -R 65534:65534 "$work/wine-home" "$WINEPREFIX" "$@"
    fi
}

# Prints the id of the visible window titled "Calculator" (or matching the given pattern)
# once it is mapped, or nothing after 20 seconds. Wine runs a program in a process of its
# own, so the window is found by its title alone. A search fails as a whole when a window
# goes away while it looks at it (BadWindow), as Wine's short-lived windows do during a
# start, so it is repeated until it answers.
wait_window() {  # [title pattern]
    local id
    for _ in $(seq 200); do
        id=$(xdotool search --onlyvisible --name "${1:-^Calculator\$}" 2>/dev/null | head -n1)
        [[ -n $id ]] && break
        sleep 0.1
    done
    echo "$id"
}
