# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# Shared by the end-to-end scripts of every window system (sourced, not run): a scratch
# folder, pass/fail counting, clean-up of what the script started, and the button grid.
# A missing tool fails the test: the tools are part of the test command's packages.

work=$(mktemp -d)
started_pids=()
# Functions that stop what a window system's script started (its server), run last.
cleanup_hooks=()
cleanup() {
    local pid hook
    for pid in "${started_pids[@]}"; do kill "$pid" 2>/dev/null; done
    for hook in "${cleanup_hooks[@]}"; do "$hook"; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

passes=0
failures=0
check() {  # name, actual, expected
    if [[ $2 == "$3" ]]; then
        echo "ok: $1"
        passes=$((passes + 1))
    else
        echo "FAIL: $1: got '$2', expected '$3'"
        failures=$((failures + 1))
    fi
}
finish() {
    echo "$passes passed, $failures failed"
    ((failures == 0))
}

require_tools() {  # tool...
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
    done
}

# Waits until a program started by this script has ended and sets exit_status.
wait_exit() {  # pid
    exit_status=0
    for _ in $(seq 100); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.05
    done
    wait "$1" || exit_status=$?
    started_pids=()
}

# Checks the display's text. The script of each window system defines copy_display, which
# selects the display and copies it with real keys, and read_clipboard, which prints the
# clipboard's text; an empty display copies nothing.
display_shows() {  # name, expected text
    local text=
    for _ in $(seq 40); do
        copy_display
        text=$(read_clipboard)
        [[ $text == "$2" ]] && break
        sleep 0.05
    done
    check "$1" "$text" "$2"
}

# Reads the grid for cell_corner: its size and each button's cell from the button table
# (button-cells prints "rows cols", then "identifier row col" per button), its area from
# the window's size: 10 pixels between the frames and the window's edges and 20 between
# the two frames; the display frame holds a field 1.8 times the display font size (9% of
# the width, rounded down) high, with 5 pixels above and below it.
grid_of_window() {  # button-cells program, window width, window height
    local cells field_h id row col
    cells=$("$1") || { echo "FAIL: $1"; exit 1; }
    read -r grid_rows grid_cols <<<"$(head -n1 <<<"$cells")"
    declare -gA cell_of=()
    while read -r id row col; do
        cell_of[$id]="$row $col"
    done < <(tail -n +2 <<<"$cells")
    field_h=$((($2 * 9 / 100 * 18 + 5) / 10))
    grid_x=10
    grid_y=$((10 + 5 + field_h + 5 + 20))
    grid_w=$(($2 - 20))
    grid_h=$(($3 - grid_y - 10))
    cell_w=$((grid_w / grid_cols))
    cell_h=$((grid_h / grid_rows))
}

cell_corner() {  # identifier; prints the x and y of its cell's top-left corner in the window
    local cell=${cell_of[$1]:-}
    [[ -n $cell ]] || { echo "FAIL: no button '$1' in the table" >&2; return 1; }
    local row=${cell% *} col=${cell#* }
    echo "$((grid_x + col * grid_w / grid_cols)) $((grid_y + row * grid_h / grid_rows))"
}

# Calls a function with each case of a key table (tests/key_cases.txt): the key names as
# one text of words, and the display text expected after them.
each_key_case() {  # table, function
    local keys expected
    while IFS='|' read -r -u 3 keys expected; do
        [[ $keys =~ ^[[:space:]]*(#|$) ]] && continue
        "$2" "$(xargs <<<"$keys")" "$(sed 's/^ *//; s/ *$//' <<<"$expected")"
    done 3<"$1"
}
