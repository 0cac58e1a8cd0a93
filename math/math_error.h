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
    MathFailure kind() const noexcept { return kind_; }

  protected:
    MathError(MathFailure kind, const std::string& message)
        : std::runtime_error(message), kind_(kind) {}

  private:
    MathFailure kind_;
};

/// Thrown for a divisor equal to zero and for zero raised to a negative power.
class DivideByZero : public MathError {
  public:
    DivideByZero() : MathError(MathFailure::DivideByZero, "Divide by zero") {}
};

/// Thrown for a result or operand too large for a double, and for a factorial above 999.
class Overflow : public MathError {
  public:
    Overflow() : MathError(MathFailure::Overflow, "Overflow") {}
};

/// Thrown for an operand outside an operation's domain and for an unreadable number text.
class InvalidOperand : public MathError {
  public:
    InvalidOperand() : MathError(MathFailure::InvalidOperand, "Invalid operand") {}
    explicit InvalidOperand(const std::string& message)
        : MathError(MathFailure::InvalidOperand, message) {}
};

}  // namespace calc
