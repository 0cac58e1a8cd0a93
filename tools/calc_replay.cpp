// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
//
// Drives one calculator engine from standard input and prints the display after every
// input line; see USAGE.
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "engine/key_event.h"
#include "engine/key_events.h"
#include "engine/observable_text.h"
#include "platform/platform.h"

namespace {

// Standard input is read line by line, and replay_line turns each line into either one button call
// or one KeyEvent for the engine. Both kinds act on the same engine, so state carries over from
// line to line. The display is read back through the text object the engine was built with. A
// malformed key line skips the engine but still prints, which keeps output lines matched to input
// lines.
constexpr std::string_view USAGE =
    "usage: calc-replay [--help]\n"
    "\n"
    "Reads input lines from standard input, feeds each to one calculator engine and\n"
    "prints the display text after each line, one output line per input line (an\n"
    "empty display gives an empty line). Text is UTF-8.\n"
    "\n"
    "A line is text up to a line feed; the line feed is not part of it. A carriage\n"
    "return is kept, so CR-LF input hands the engine identifiers that end in CR.\n"
    "A last line without a line feed still counts. Input and output are bytes on every\n"
    "system: on Windows too, lines end in a line feed alone and a 0x1A byte is data.\n"
    "\n"
    "  key SYM HEX     a key press. SYM is the X11 keysym name (\"Return\",\n"
    "                  \"KP_Enter\"), HEX the typed text's UTF-8 bytes in\n"
    "                  lower-case hexadecimal, two digits a byte, no separators\n"
    "                  (\"2a\" for \"*\"; upper case is accepted too). HEX may be\n"
    "                  empty, and the space before it may then be missing\n"
    "                  (\"key Shift_L\"). A HEX of odd length or with any other\n"
    "                  character makes the line do nothing: a warning goes to\n"
    "                  standard error and the display is printed as it stands.\n"
    "  anything else   a button identifier, handed to the engine exactly as it\n"
    "                  stands (\"7\", \"x!\", \"DEL\", \"=\", even an empty line).\n"
    "\n"
    "Only a line that starts with the four characters \"key \" is a key press.\n"
    "Exit status: 0, or 1 when the output cannot be written; 2 for bad arguments.\n";

constexpr std::string_view KEY_PREFIX = "key ";

// Returns -1 for a non-digit, which cannot be mistaken for a value from 0 to 15.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> decode_hex(std::string_view hex) {
    // An even length also keeps hex[i + 1] in range below. Empty input passes and gives an empty
    // string, not nullopt.
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = hex_value(hex[i]);
        const int low = hex_value(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // For "2a", 2 * 16 + 10 gives 42, the byte of "*".
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

// Feeds one line to the engine; false when it was a key line with malformed HEX.
bool replay_line(calc::ButtonPress& engine, std::string_view line) {
    // The prefix includes its space, so a bare "key" goes to the engine as a button identifier.
    if (!line.starts_with(KEY_PREFIX)) {
        engine.on_button(line);
        return true;
    }
    const std::string_view rest = line.substr(KEY_PREFIX.size());
    const std::size_t space = rest.find(' ');
    const std::string_view sym = rest.substr(0, space);
    // Without the npos test, space + 1 would wrap to 0 and the symbol itself would be decoded as
    // HEX. Only the first space splits, so a later one lands in HEX and makes it malformed.
    const std::string_view hex =
        space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    std::optional<std::string> text = decode_hex(hex);
    if (!text) return false;
    engine.on_key(calc::KeyEvent{std::string(sym), std::move(*text)});
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Runs before anything is written, so the help text is covered too.
    calc::platform::use_binary_standard_streams();
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::cout << USAGE;
        return std::cout.flush() ? 0 : 1;
    }
    if (argc != 1) {
        std::cerr << USAGE;
        return 2;
    }

    std::ios::sync_with_stdio(false);
    // Reading no longer flushes std::cout, so replies may stay buffered until the flush after the
    // loop.
    std::cin.tie(nullptr);

    // Declared before the engine, so it is destroyed after it.
    calc::ObservableText display_var;
    calc::ButtonPress engine(display_var);
    std::string line;
    unsigned long line_number = 0;
    while (std::getline(std::cin, line)) {
        ++line_number;
        if (!replay_line(engine, line)) {
            std::cerr << "calc-replay: line " << line_number << ": malformed HEX, line ignored\n";
        }
        std::cout << display_var.get() << '\n';
    }
    std::cout.flush();
    // A failed write leaves the stream in an error state, so this one check covers every line
    // printed.
    return std::cout ? 0 : 1;
}
