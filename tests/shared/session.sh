# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# Shared by the test scripts of every window system (sourced, not run): a scratch folder,
# a private runtime folder, an environment cleared of the session's display and Qt
# settings, pass/fail counting, clean-up of what the script started, start-up failures,
# and the button cells and window sizes of the tables. A missing tool fails the test: the
# tools are part of the test command's packages.

work=$(mktemp -d)
# The runtime folder of the programs a script starts, private to the script.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# What would tie a started program to the caller's session or change its look; a window
# system's script sets its own display afterwards.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS \
      QT_STYLE_OVERRIDE QT_FONT_DPI QT_AUTO_SCREEN_SCALE_FACTOR XDG_CONFIG_HOME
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

# Start-up must fail with status 1 and a message that names the program and contains the
# expected text, before any window; a crash, a hang or a window is a failure. The home
# folder is a fresh one unless given.
start_fails() {  # name, working folder, program, expected text in the message[, home]
    local status=0 home=${5:-$(mktemp -d "$work/home.XXXX")} message
    (cd "$2" && HOME=$home timeout 20 "$3" >/dev/null 2>"$work/stderr") || status=$?
    if [[ -n ${library_line:-} ]]; then sed -i '1{/^libpng error: /d}' "$work/stderr"; fi
    message=$(head -c 400 "$work/stderr" | tr '\n' ' ')
    if ((status == 1)) && [[ $message == "$(basename "$3"): "*"$4"* ]]; then
        echo "ok: $1 (status 1: $message)"
        passes=$((passes + 1))
    else
        echo "FAIL: $1: status $status, stderr '$message'"
        failures=$((failures + 1))
    fi
}

# start_fails for a fault that only decoding finds: the PNG library under Qt's reader may
# write one line of its own ("libpng error: ...") before the program's message.
start_fails_decoding() {  # name, working folder, program, expected text in the message
    library_line=1 start_fails "$@"
}

# Writes an image of zeros, square, 8 bits per sample: colour type 6 (RGBA) or 3 (a palette
# image, here without its palette), the first line under the given filter type (0 to 4 are
# PNG's, 5 is none). Needs python3.
write_png() {  # file, colour type, first line's filter type[, edge in pixels, 16 by default]
    python3 - "$@" <<'EOF_PNG'
import struct, sys, zlib
path, colour, first_filter = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
edge = int(sys.argv[4]) if len(sys.argv) > 4 else 16
line = bytes(edge * {3: 1, 6: 4}[colour])
data = bytes([first_filter]) + line + (b"\0" + line) * (edge - 1)
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
header = struct.pack(">IIBBBBB", edge, edge, 8, colour, 0, 0, 0)
with open(path, "wb") as out:
    out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(data))
              + chunk(b"IEND", b""))
EOF_PNG
}

# Waits until a program started by this script has ended and sets exit_status; one still
# running after 30 seconds is ended (status 143). The wait is long because it only ends a
# hang: under a loaded machine a program may need seconds to see its close.
wait_exit() {  # pid
    exit_status=0
    for _ in $(seq 600); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.05
    done
    kill "$1" 2>/dev/null && echo "note: pid $1 was still running 30 seconds after its close"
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

# Reads where each button lies in a window of the given width: button-cells prints
# "identifier x y width height" per button, in the window's coordinates.
read_cells() {  # button-cells program, window width
    local cells id x y w h
    cells=$("$1" "$2") || { echo "FAIL: $1 $2"; exit 1; }
    declare -gA cell_of=()
    while read -r id x y w h; do
        cell_of[$id]="$x $y $w $h"
    done <<<"$cells"
}

# Reads the window widths that the settings allow and give by default, and the default
# window's size, from the tables: sets min_width, default_width, max_width and
# default_size ("WIDTHxHEIGHT").
read_widths() {  # button-cells program
    local widths
    widths=$("$1" --widths) || { echo "FAIL: $1 --widths"; exit 1; }
    read -r min_width default_width max_width <<<"$widths"
    default_size=$("$1" --window "$default_width") ||
        { echo "FAIL: $1 --window $default_width"; exit 1; }
}

cell_corner() {  # identifier; prints the x and y of its cell's top-left corner in the window
    local cell=${cell_of[$1]:-}
    [[ -n $cell ]] || { echo "FAIL: no button '$1' in the table" >&2; return 1; }
    local x y w h
    read -r x y w h <<<"$cell"
    echo "$x $y"
}

cell_middle() {  # identifier; prints the x and y of its cell's middle in the window
    local cell=${cell_of[$1]:-}
    [[ -n $cell ]] || { echo "FAIL: no button '$1' in the table" >&2; return 1; }
    local x y w h
    read -r x y w h <<<"$cell"
    echo "$((x + w / 2)) $((y + h / 2))"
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

# Builds the tracked files of a source tree as they stand again, with `./calc COMMAND`, in a
# copy in another folder, its files dated now and under another umask, and prints the path
# that the command prints. The copy has no history, so it is given the time that `./calc`
# takes from the last commit. A failed build ends the script with its last lines.
# Copies the tracked files of a source folder, as they stand, into a new folder: no build
# tree, cache or untracked file comes along.
copy_tracked() {  # source folder, destination
    mkdir -p "$2"
    (cd "$1" && git ls-files -z | tar --null -T - --ignore-failed-read -cf -) |
        (umask 0002 && tar -x --touch -f - -C "$2")
}

# Runs a calc command in a copy of the source in another folder, with another umask,
# compiling without ccache: the build that the caller compares with went through it (the
# test command installs ccache), so both ways of compiling are compared.
rebuild_elsewhere() {  # source folder, calc command
    local source_dir=$1 command=$2 copy=$work/another/folder/quorvane
    SOURCE_DATE_EPOCH=$(git -C "$source_dir" log -1 --format=%ct) ||
        { echo "FAIL: $source_dir has no commit" >&2; exit 1; }
    export SOURCE_DATE_EPOCH
    copy_tracked "$source_dir" "$copy"
    (cd "$copy" && umask 0002 && CCACHE_DISABLE=1 ./calc "$command" 2>"$work/build.log") ||
        { echo "FAIL: ./calc $command in the copy" >&2; tail -n 30 "$work/build.log" >&2; exit 1; }
}

# Checks that two built files are byte for byte the same, showing both digests; returns
# non-zero when they differ, so that the caller can show where.
same_bytes() {  # what they are, first file, second file
    local first second
    first=$(sha256sum <"$2" | cut -d' ' -f1)
    second=$(sha256sum <"$3" | cut -d' ' -f1)
    echo "sha256 of $2: $first"
    echo "sha256 of $3: $second"
    check "the two $1 are byte-identical" "$second" "$first"
    [[ $first == "$second" ]]
}
