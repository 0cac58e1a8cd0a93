// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
//
// Prints facts of BUTTONS_CONFIG, the window metrics and the width limits of the settings,
// so that test scripts take them from those tables instead of writing them down by hand
// or doing layout arithmetic of their own:
//
//   button-cells WIDTH
//       One line per button, in table order: "identifier x y width height", the button's
//       cell in pixels in the coordinates of a window WIDTH pixels wide.
//   button-cells --widths
//       One line "smallest default largest": the window widths that the settings allow
//       and the one they give by default.
//   button-cells --window WIDTH
//       One line "WIDTHxHEIGHT": the window's size in pixels at that width, as xwininfo
//       writes a geometry.
//   button-cells --display WIDTH
//       One line "x y width height": the display field in pixels in the coordinates of a
//       window WIDTH pixels wide.
//   button-cells --buttons
//       One line per button, in table order, with four fields separated by tabs: the
//       identifier, the accessible name, the help text of its tooltip and the file name
//       of its image in the assets folder. The accessible name is the help text, as the
//       window sets it; each has its own field so that a test reads the one it checks.
//
// WIDTH is a whole number from the smallest to the largest width. Text is UTF-8; no
// identifier contains white space, and no field a tab or a line break. Anything else on
// the command line prints the usage to standard error and gives status 2.

#include <charconv>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

#include "settings/settings.h"
#include "ui/window/buttons_config.h"
#include "ui/window/window_metrics.h"

namespace {

using calc::settings::MAX_W;
using calc::settings::MIN_W;

constexpr bool has_any(std::string_view text, std::string_view characters) {
    return text.find_first_of(characters) != std::string_view::npos;
}

// The output formats split lines at white space and fields at tabs.
static_assert(
    [] {
        for (const calc::ButtonConfig& config : calc::BUTTONS_CONFIG) {
            if (has_any(config.text, " \t\n\r") || has_any(config.tooltip_text, "\t\n\r") ||
                has_any(config.texture_file, "\t\n\r")) {
                return false;
            }
        }
        return true;
    }(),
    "no identifier holds white space, and no field a tab or a line break");

void print(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// One line of fields separated by tabs.
void print_line(std::initializer_list<std::string_view> fields) {
    std::string_view separator;
    for (const std::string_view field : fields) {
        print(separator);
        print(field);
        separator = "\t";
    }
    print("\n");
}

std::optional<int> parse_width(std::string_view text) {
    int width = 0;
    const char* end = text.data() + text.size();
    if (std::from_chars(text.data(), end, width).ptr != end || width < MIN_W || width > MAX_W) {
        return std::nullopt;
    }
    return width;
}

void print_cells(int width) {
    for (const calc::ButtonConfig& config : calc::BUTTONS_CONFIG) {
        const calc::metrics::Rect cell = calc::metrics::button_cell(width, config.row, config.col);
        print(config.text);
        std::printf(" %d %d %d %d\n", cell.x, cell.y, cell.width, cell.height);
    }
}

void print_buttons() {
    for (const calc::ButtonConfig& config : calc::BUTTONS_CONFIG) {
        const std::string_view accessible_name = config.tooltip_text;
        print_line({config.text, accessible_name, config.tooltip_text, config.texture_file});
    }
}

int usage() {
    std::fprintf(stderr,
                 "usage: button-cells WIDTH\n"
                 "       button-cells --widths\n"
                 "       button-cells --window WIDTH\n"
                 "       button-cells --display WIDTH\n"
                 "       button-cells --buttons\n"
                 "WIDTH: %d to %d\n",
                 MIN_W, MAX_W);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::span<char*> args(argv + 1, static_cast<std::size_t>(argc - 1));
    const std::string_view mode = args.empty() ? "" : args[0];
    // The width is the last argument of the modes that take one.
    const std::optional<int> width = args.empty() ? std::nullopt : parse_width(args.back());
    if (args.size() == 1 && width) {
        print_cells(*width);
    } else if (args.size() == 1 && mode == "--widths") {
        std::printf("%d %d %d\n", MIN_W, calc::settings::DEFAULT_WIDTH, MAX_W);
    } else if (args.size() == 1 && mode == "--buttons") {
        print_buttons();
    } else if (args.size() == 2 && mode == "--window" && width) {
        std::printf("%dx%d\n", *width, calc::metrics::window_height(*width));
    } else if (args.size() == 2 && mode == "--display" && width) {
        const calc::metrics::Rect field = calc::metrics::display_field(*width);
        std::printf("%d %d %d %d\n", field.x, field.y, field.width, field.height);
    } else {
        return usage();
    }
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
