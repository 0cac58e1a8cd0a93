// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
//
// Prints the window's button grid from BUTTONS_CONFIG, so that shell tests place their
// clicks from the same table as the window:
//
//   button-cells
//
// The first line is "GRID_ROWS GRID_COLS"; then one line "identifier row col" per button,
// in table order, identifiers in UTF-8. No identifier contains a space.

#include <cstdio>

#include "ui/buttons_config.h"

int main(int argc, char**) {
    if (argc != 1) {
        std::fputs("usage: button-cells\n", stderr);
        return 2;
    }
    std::printf("%d %d\n", calc::GRID_ROWS, calc::GRID_COLS);
    for (const calc::ButtonConfig& config : calc::BUTTONS_CONFIG) {
        std::printf("%.*s %d %d\n", static_cast<int>(config.text.size()), config.text.data(),
                    config.row, config.col);
    }
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
