// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "math/math_error.h"

namespace calc {

/// Why a command failed, as the user sees it: each kind is a row of `FAILURES`, which gives
/// its message.
enum class Failure : std::uint8_t { SyntaxError, DivideByZero, TooHigh };

/// A failure kind with its display message and the arithmetic's failure kind shown by it.
struct FailureRow {
    Failure failure;
    /// The text the display shows for it.
    std::string_view message;
    /// The arithmetic's failure kind that it reports; nothing for one of the engine's own.
    std::optional<MathFailure> math;
};

/// Every failure kind once, in the order of `Failure`: a new message is an enumerator and
/// its row here.
inline constexpr auto FAILURES = std::to_array<FailureRow>({
    {Failure::SyntaxError, "Syntax Error", MathFailure::InvalidOperand},
    {Failure::DivideByZero, "Cannot divide by zero", MathFailure::DivideByZero},
    {Failure::TooHigh, "Result is too high", MathFailure::Overflow},
});

constexpr std::string_view message(Failure failure) {
    return FAILURES[static_cast<std::size_t>(failure)].message;
}

/// The failure kind that reports a failure of the arithmetic: the one whose row in
/// `FAILURES` names `kind`.
constexpr Failure failure_for(MathFailure kind) {
    for (const FailureRow& row : FAILURES) {
        if (row.math == kind) return row.failure;
    }
    // No row reports `kind`: the checks below fail to compile.
    throw kind;
}

/// The message of a syntax error, the display's most common one.
inline constexpr std::string_view SYNTAX_ERROR = message(Failure::SyntaxError);

/// Every message the display can show, for views that must fit them.
inline constexpr auto MESSAGES = [] {
    std::array<std::string_view, FAILURES.size()> messages{};
    for (std::size_t i = 0; i < FAILURES.size(); ++i) messages[i] = FAILURES[i].message;
    return messages;
}();

namespace detail {

// The rows stand in the enumerators' order, and every failure of the arithmetic has a row.
constexpr bool failures_complete() {
    for (std::size_t i = 0; i < FAILURES.size(); ++i) {
        if (static_cast<std::size_t>(FAILURES[i].failure) != i) return false;
    }
    for (const MathFailure kind : MATH_FAILURES) (void)failure_for(kind);
    return true;
}
static_assert(failures_complete(),
              "FAILURES must list the kinds in order and report every MathFailure");

}  // namespace detail

}  // namespace calc
