// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace calc {

/// The message shown for an entry that cannot be read or an operand out of its domain.
inline constexpr std::string_view SYNTAX_ERROR = "Syntax Error";
/// The message shown for a division by zero.
inline constexpr std::string_view DIVIDE_BY_ZERO_MESSAGE = "Cannot divide by zero";
/// The message shown for a result beyond the double range.
inline constexpr std::string_view TOO_HIGH_MESSAGE = "Result is too high";

/// Every message the display can show, for views that must fit them.
inline constexpr auto MESSAGES =
    std::to_array<std::string_view>({SYNTAX_ERROR, DIVIDE_BY_ZERO_MESSAGE, TOO_HIGH_MESSAGE});

/// Why a command failed; each kind has one message.
enum class Failure : std::uint8_t { SyntaxError, DivideByZero, TooHigh };

/// The display message of a failure kind.
/// @param failure any kind
/// @return "Syntax Error", "Cannot divide by zero" or "Result is too high"
constexpr std::string_view message(Failure failure) {
    switch (failure) {
        case Failure::SyntaxError:
            return SYNTAX_ERROR;
        case Failure::DivideByZero:
            return DIVIDE_BY_ZERO_MESSAGE;
        case Failure::TooHigh:
            return TOO_HIGH_MESSAGE;
    }
    return SYNTAX_ERROR;
}

}  // namespace calc
