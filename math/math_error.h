// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace calc {

/// The failure kinds of the arithmetic, one per exception class below; the set is closed.
enum class MathFailure : std::uint8_t { DivideByZero, Overflow, InvalidOperand };

/// Every failure kind, for tables that must give each one a meaning.
inline constexpr auto MATH_FAILURES = std::to_array(
    {MathFailure::DivideByZero, MathFailure::Overflow, MathFailure::InvalidOperand});

/// Base of the failure kinds of the arithmetic: what is caught where a failure of any kind
/// is handled, and which tells its kind.
class MathError : public std::runtime_error {
  public:
    /// The kind of this failure.
    /// @return the kind that the thrown class stands for
    MathFailure kind() const noexcept { return kind_; }

  protected:
    /// Creates a failure of one kind.
    /// @param kind the kind that the derived class stands for
    /// @param message the reason carried, for `what()`
    MathError(MathFailure kind, const std::string& message)
        : std::runtime_error(message), kind_(kind) {}

  private:
    MathFailure kind_;
};

/// Thrown for a divisor equal to zero and for zero raised to a negative power.
class DivideByZero : public MathError {
  public:
    /// Creates the failure.
    DivideByZero() : MathError(MathFailure::DivideByZero, "Divide by zero") {}
};

/// Thrown for a result or operand too large for a double, and for a factorial above 999.
class Overflow : public MathError {
  public:
    /// Creates the failure.
    Overflow() : MathError(MathFailure::Overflow, "Overflow") {}
};

/// Thrown for an operand outside an operation's domain and for an unreadable number text.
class InvalidOperand : public MathError {
  public:
    /// Creates the failure with the plain reason "Invalid operand".
    InvalidOperand() : MathError(MathFailure::InvalidOperand, "Invalid operand") {}
    /// Creates the failure with a reason of its own.
    /// @param message the reason carried; `power` uses
    ///        "Negative base with non-odd-root exponent".
    explicit InvalidOperand(const std::string& message)
        : MathError(MathFailure::InvalidOperand, message) {}
};

}  // namespace calc
