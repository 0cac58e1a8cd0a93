// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>
#include <string>

namespace calc {

/// Base of the three failure kinds of the arithmetic; the set is closed.
class MathError : public std::runtime_error {
  public:
    explicit MathError(const std::string& message) : std::runtime_error(message) {}
};

/// Thrown for a divisor equal to zero and for zero raised to a negative power.
class DivideByZero : public MathError {
  public:
    DivideByZero() : MathError("Divide by zero") {}
};

/// Thrown for a result or operand too large for a double, and for a factorial above 999.
class Overflow : public MathError {
  public:
    Overflow() : MathError("Overflow") {}
};

/// Thrown for an operand outside an operation's domain and for an unreadable number text.
class InvalidOperand : public MathError {
  public:
    InvalidOperand() : MathError("Invalid operand") {}
    /// @param message the reason carried; `power` uses
    ///        "Negative base with non-odd-root exponent".
    explicit InvalidOperand(const std::string& message) : MathError(message) {}
};

}  // namespace calc
