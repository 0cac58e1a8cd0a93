#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# D-Bus buses that stop answering at some step, through every kind of address that libdbus
# takes, on the session bus and on the accessibility bus: each start still shows its
# window within a few seconds, answers its close with status 0, says nothing on standard
# error, writes nothing but its settings file and leaves no process behind (no bus that
# D-Bus autolaunch started, no "unixexec:" program).
#   stuck_buses.sh CALCULATOR X11_PROBE BUTTON_CELLS
set -uo pipefail

calculator=$(readlink -f "$1")
probe=$(readlink -f "$2")
button_cells=$(readlink -f "$3")
here=$(dirname "$(readlink -f "$0")")
source "$here/../shared/x11.sh"
require_tools xdotool xprop dbus-daemon dbus-launch
# The system's Python, which holds the GLib bindings (python3-gi), whatever python3 is.
python=/usr/bin/python3
read_widths "$button_cells"
start_x

# Every process that the program starts carries the mark in its environment.
mark="QUORVANE_STUCK_BUS_TEST=$$-$RANDOM"
marked_processes() {
    local environ
    for environ in /proc/[0-9]*/environ; do
        tr '\0' '\n' 2>/dev/null <"$environ" | grep -qxF "$mark" && basename "$(dirname "$environ")"
    done
}
# What the script itself started and keeps for the whole run.
helpers=()
stop_helpers() { for pid in "${helpers[@]}"; do kill "$pid" 2>/dev/null; done; }
cleanup_hooks+=(stop_helpers)

# Starts a peer of stuck_bus.py and waits until it takes connections.
peer() {  # mode, arguments...
    local out=$work/peer-${#helpers[@]}
    "$python" "$here/stuck_bus.py" "$@" >"$out" 2>"$out.err" &
    helpers+=($!)
    for _ in $(seq 100); do
        [[ $(cat "$out") == ready ]] && return
        sleep 0.05
    done
    echo "FAIL: the peer $* did not start"; cat "$out.err"; exit 1
}
free_port() { "$python" -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

peer silent path "$work/silent"
peer silent abstract "quorvane-silent-$$"
peer auth path "$work/auth"
peer hello path "$work/hello"
silent_port=$(free_port)
peer silent tcp "$silent_port"
closed_port=$(free_port)
head -c 16 /dev/urandom >"$work/nonce"
# A working session bus whose accessibility bus launcher names a silent bus; the bus keeps
# its own files out of the program's runtime folder.
mkdir -m 700 "$work/bus-runtime"
XDG_RUNTIME_DIR=$work/bus-runtime dbus-daemon --session --nofork --nopidfile \
    --address="unix:path=$work/session" &
helpers+=($!)
for _ in $(seq 100); do [[ -S $work/session ]] && break; sleep 0.05; done
ACCESSIBILITY_ADDRESS="unix:path=$work/silent" peer launcher "unix:path=$work/session"

# One start with the environment given: the window, its time, its close, and what is left.
start_with() {  # name, VARIABLE=value...
    local name=$1 started left
    shift
    mkdir "$work/home-$name"
    started=$(date +%s%N)
    start_window "$work" "$calculator" HOME="$work/home-$name" "$mark" "$@"
    echo "note: $name: window after $((($(date +%s%N) - started) / 1000000)) ms"
    check "$name: window" "$([[ -n $window ]] && window_size "$window")" "$default_size"
    check "$name: window within 8 s" "$((($(date +%s%N) - started) < 8000000000))" 1
    close_window
    check "$name: exit status" "$exit_status" 0
    check "$name: nothing on the error stream" "$(head -c 300 "$work/app.err")" ""
    left=$(marked_processes)
    check "$name: no process left" \
        "$(for pid in $left; do tr '\0' ' ' <"/proc/$pid/cmdline"; echo; done)" ""
    # Whatever was left is ended here, so that it neither outlives the test nor counts twice.
    for pid in $left; do kill -9 "$pid" 2>/dev/null; done
    check "$name: files in the home folder" \
        "$(cd "$work/home-$name" && find . -mindepth 1 | sort | tr '\n' ' ')" \
        "./.config ./.config/quorvane ./.config/quorvane/setup.ini "
    check "$name: files in the runtime folder" \
        "$(cd "$XDG_RUNTIME_DIR" && find . -mindepth 1 | tr '\n' ' ')" ""
}

bus=DBUS_SESSION_BUS_ADDRESS
start_with silent-unix-path "$bus=unix:path=$work/silent"
start_with silent-unix-abstract "$bus=unix:abstract=quorvane-silent-$$"
start_with auth-external-unanswered "$bus=unix:path=$work/auth"
start_with hello-unanswered "$bus=unix:path=$work/hello"
start_with silent-tcp-then-unix "$bus=tcp:host=127.0.0.1,port=$silent_port;unix:path=$work/silent"
start_with closed-tcp-then-unix "$bus=tcp:host=127.0.0.1,port=$closed_port;unix:path=$work/silent"
start_with silent-nonce-tcp \
    "$bus=nonce-tcp:host=127.0.0.1,port=$silent_port,noncefile=$work/nonce"
start_with unixexec-sleep "$bus=unixexec:path=/bin/sleep,argv1=600"
start_with autolaunch "$bus=autolaunch:"
start_with silent-accessibility-variable "$bus=" AT_SPI_BUS_ADDRESS="unix:path=$work/silent"
start_with silent-accessibility-named "$bus=unix:path=$work/session"
# A session bus without the launcher, as under dbus-run-session, and a silent bus named by
# the X root window's AT_SPI_BUS property, which Qt reads on X11 besides.
XDG_RUNTIME_DIR=$work/bus-runtime dbus-daemon --session --nofork --nopidfile \
    --address="unix:path=$work/plain-session" &
helpers+=($!)
for _ in $(seq 100); do [[ -S $work/plain-session ]] && break; sleep 0.05; done
xprop -root -f AT_SPI_BUS 8s -set AT_SPI_BUS "unix:path=$work/silent"
start_with silent-accessibility-on-root-window "$bus=unix:path=$work/plain-session"
xprop -root -remove AT_SPI_BUS
finish
