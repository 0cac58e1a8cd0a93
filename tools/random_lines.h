// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string_view>

namespace calc::tools {

/// One line of calc-replay input that random input is made of.
struct RandomLine {
    /// The input line without its line feed: a button identifier or a key press.
    std::string_view text;
    /// Whether it enters ^, √ or ln, the operations whose last place the platform's pow,
    /// log, sin, cos and hypot fix.
    bool platform_math;
};

/// What random input picks from, each line as likely as any other: every button, and key
/// presses of several kinds (evaluating, deleting, operators, a modifier alone).
inline constexpr auto RANDOM_LINES = std::to_array<RandomLine>({
    {"0", false},
    {"1", false},
    {"2", false},
    {"3", false},
    {"4", false},
    {"5", false},
    {"6", false},
    {"7", false},
    {"8", false},
    {"9", false},
    {".", false},
    {"+", false},
    {"-", false},
    {"x", false},
    {"÷", false},
    {"^", true},
    {"sqrt", true},
    {"x!", false},
    {"ln", true},
    {"=", false},
    {"DEL", false},
    {"AC", false},
    {"key Return 0d", false},
    {"key BackSpace 08", false},
    {"key KP_Enter 0d", false},
    {"key comma 2c", false},
    {"key asterisk 2a", false},
    {"key Shift_L", false},
    {"key 7 37", false},
    {"key Escape 1b", false},
});

/// Random calc-replay input: lines of RANDOM_LINES drawn one at a time, uniformly and
/// independently. The same seed gives the same lines with the same standard library.
class RandomLines {
  public:
    /// Starts the draw.
    /// @param seed the seed of the Mersenne Twister (std::mt19937) behind the draw
    explicit RandomLines(std::uint32_t seed) : random(seed), pick(0, RANDOM_LINES.size() - 1) {}

    /// The next line.
    /// @return a row of RANDOM_LINES
    const RandomLine& next() { return RANDOM_LINES[pick(random)]; }

  private:
    std::mt19937 random;
    std::uniform_int_distribution<std::size_t> pick;
};

}  // namespace calc::tools
