// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <gmpxx.h>

#include <string>
#include <variant>

namespace calc {

/// A value of the arithmetic: an IEEE 754 double or an exact integer of unbounded size.
///
/// The kind belongs to the value: the exact integer 6 and the double 6.0 are different
/// values. Numbers are cheap to copy for doubles; exact integers own a GMP integer.
class Number {
  public:
    /// A double (the default is +0.0).
    Number(double value = 0.0) noexcept : value(value) {}  // NOLINT: implicit by design
    /// An exact integer.
    explicit Number(mpz_class integer) : value(std::move(integer)) {}

    /// The exact integer of a small value.
    static Number exact(long integer) { return Number(mpz_class(integer)); }
    /// The exact integer holding exactly the value of a finite double without fraction.
    /// @pre `value` is finite and has no fractional part.
    static Number from_whole_double(double value);

    bool is_exact() const noexcept { return std::holds_alternative<mpz_class>(value); }
    bool is_double() const noexcept { return std::holds_alternative<double>(value); }

    /// The double held. @pre is_double().
    double as_stored_double() const { return std::get<double>(value); }
    /// The exact integer held. @pre is_exact().
    const mpz_class& integer() const { return std::get<mpz_class>(value); }

    /// The value taken as a double: a double unchanged, an exact integer rounded once to
    /// the nearest double, ties to even.
    /// @throws Overflow for an exact integer of magnitude 2^1024 - 2^970 or more.
    double to_double() const;

    /// Sign tests on the exact value; they never fail and never convert. NaN is none.
    bool is_zero() const noexcept;
    bool is_negative() const noexcept;

    /// Same kind and the same value; doubles compare bit for bit except that every NaN
    /// is identical to every NaN. Meant for tests and assertions.
    friend bool identical(const Number& a, const Number& b) noexcept;

  private:
    std::variant<double, mpz_class> value;
};

/// Correctly rounded conversions between exact rationals and doubles (MPFR, ties to even,
/// subnormals included). Shared by the operations that leave the exact domain.
namespace exact {

/// The nearest double to `z`, or nothing when `z` has no nearest double
/// (magnitude 2^1024 - 2^970 or more).
bool nearest_double(const mpz_class& z, double& out);
/// The nearest double to the exact quotient `num / den`, `den` non-zero; false when it
/// has no nearest double.
bool nearest_double(const mpz_class& num, const mpz_class& den, double& out);

}  // namespace exact

}  // namespace calc
