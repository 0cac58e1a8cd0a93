# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# Sourced by the package checks: a private X server, a work folder, and helpers that start
# the calculator and judge how it starts. Needs $probe (x11_probe) set by the caller.
# A missing tool or an X server that cannot be started fails the test.

source "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/../x11/private_x.sh"
require_tools xdotool xwininfo xprop
start_x
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
app_pid=

# A fresh home folder for each start, so no settings file carries over.
new_home() {
    mktemp -d "$work/home.XXXX"
}

# Start-up must fail with status 1 and a message that names the program and contains the
# expected text; a crash or a window is a failure.
start_fails() {  # name, working folder, program, expected text in the message
    local status=0 home
    home=$(new_home)
    (cd "$2" && HOME=$home timeout 20 "$3" >/dev/null 2>"$work/stderr") || status=$?
    local message
    message=$(head -c 400 "$work/stderr" | tr '\n' ' ')
    if ((status == 1)) && [[ $message == "quorvane-calculator: "*"$4"* ]]; then
        echo "ok: $1 (status 1: $message)"
        passes=$((passes + 1))
    else
        echo "FAIL: $1: status $status, stderr '$message'"
        failures=$((failures + 1))
    fi
}

# Starts the program in the background from a working folder with a fresh home and waits
# for its window; sets $window (empty when none appeared).
start_window() {  # working folder, program
    local home
    home=$(new_home)
    (cd "$1" && exec env HOME="$home" "$2" 2>"$work/app.err") &
    app_pid=$!
    started_pids+=("$app_pid")
    window=$(timeout 15 xdotool search --sync --all --onlyvisible --pid "$app_pid" \
             --name '^Calculator$' | head -n1)
    [[ -n $window ]] || { echo "no window appeared; stderr:"; cat "$work/app.err"; }
}

# Closes the window as a window manager would; sets $exit_status to the program's.
close_window() {
    exit_status=0
    [[ -n $window ]] && "$probe" close "$window"
    for _ in $(seq 50); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill "$app_pid" 2>/dev/null
    wait "$app_pid" || exit_status=$?
    app_pid=
    started_pids=()
}
