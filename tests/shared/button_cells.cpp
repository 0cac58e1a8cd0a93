// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
//
// Prints where the window puts each button, from BUTTONS_CONFIG and the window metrics, so
// that shell tests place their clicks without any layout arithmetic of their own:
//
//   button-cells WIDTH
//
// One line per button, in table order: "identifier x y width height", the button's cell
// in pixels in the coordinates of a window WIDTH pixels wide (300 to 1000); identifiers in
// UTF-8. No identifier contains a space.

#include <charconv>
#include <cstdio>
#include <cstring>

#include "settings/settings.h"
#include "ui/buttons_config.h"
#include "ui/window_metrics.h"

int main(int argc, char** argv) {
    int width = 0;
    const char* end = argc == 2 ? argv[1] + std::strlen(argv[1]) : nullptr;
    if (argc != 2 || std::from_chars(argv[1], end, width).ptr != end ||
        width < calc::settings::MIN_W || width > calc::settings::MAX_W) {
        std::fputs("usage: button-cells WIDTH (300 to 1000)\n", stderr);
        return 2;
    }
    for (const calc::ButtonConfig& config : calc::BUTTONS_CONFIG) {
        const calc::metrics::Rect cell = calc::metrics::button_cell(width, config.row, config.col);
        std::printf("%.*s %d %d %d %d\n", static_cast<int>(config.text.size()), config.text.data(),
                    cell.x, cell.y, cell.width, cell.height);
    }
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
