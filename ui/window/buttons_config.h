// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
//
// The button table, free of Qt so that the image generator, benchmarks, tests and tools
// read the same rows as the window.
#pragma once

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/commands.h"

namespace calc {

/// One button of the grid.
struct ButtonConfig {
    /// The identifier a click hands to the engine.
    std::string_view text;
    /// Grid row, counted from 0.
    int row;
    /// Grid column, counted from 0.
    int col;
    /// The image file's name in the assets directory.
    std::string_view texture_file;
    /// The help text of the button's tooltip, also its accessible name.
    std::string_view tooltip_text;
};

/// The buttons in creation order; the grid's size follows from the largest row and column.
/// Cells (0, 0) and (0, 1) stay empty.
inline constexpr auto BUTTONS_CONFIG = std::to_array<ButtonConfig>({
    {identifier(Command::Clear), 0, 2, "button_ac.png", "Clear everything"},
    {identifier(Command::Delete), 0, 3, "button_del.png", "Delete last digit"},
    {identifier(Command::Ln), 1, 0, "button_ln.png", "Calculate natural logarithm"},
    {identifier(Operator::Power), 1, 1, "button_pow.png", "Calculate power of number"},
    {identifier(Operator::Root), 1, 2, "button_root.png", "Calculate root of number"},
    {identifier(Operator::Factorial), 1, 3, "button_fact.png", "Calculate factorial"},
    {"7", 2, 0, "button_7.png", "Number 7"},
    {"8", 2, 1, "button_8.png", "Number 8"},
    {"9", 2, 2, "button_9.png", "Number 9"},
    {identifier(Operator::Divide), 2, 3, "button_div.png", "Divide number"},
    {"4", 3, 0, "button_4.png", "Number 4"},
    {"5", 3, 1, "button_5.png", "Number 5"},
    {"6", 3, 2, "button_6.png", "Number 6"},
    {identifier(Operator::Multiply), 3, 3, "button_mul.png", "Multiply numbers"},
    {"1", 4, 0, "button_1.png", "Number 1"},
    {"2", 4, 1, "button_2.png", "Number 2"},
    {"3", 4, 2, "button_3.png", "Number 3"},
    {identifier(Operator::Subtract), 4, 3, "button_sub.png", "Subtract numbers"},
    {"0", 5, 0, "button_0.png", "Number 0"},
    {".", 5, 1, "button_dot.png", "Decimal point"},
    {identifier(Command::Equals), 5, 2, "button_eq.png", "Calculate result"},
    {identifier(Operator::Add), 5, 3, "button_add.png", "Add numbers"},
});

inline constexpr int GRID_ROWS = std::ranges::max(BUTTONS_CONFIG, {}, &ButtonConfig::row).row + 1;
inline constexpr int GRID_COLS = std::ranges::max(BUTTONS_CONFIG, {}, &ButtonConfig::col).col + 1;

/// The table's row of the button whose identifier is `text`; nullptr when there is none.
constexpr const ButtonConfig* find_button(std::string_view text) {
    for (const ButtonConfig& config : BUTTONS_CONFIG) {
        if (config.text == text) return &config;
    }
    return nullptr;
}

}  // namespace calc
