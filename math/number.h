// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <string_view>

/// The calculator. Each folder of the tree is one library in this namespace, each using
/// only those before it: math (the arithmetic), text (UTF-8), engine (keys, entry and
/// evaluation, free of Qt), settings, and ui (the Qt window).
namespace calc {

/// A value of the arithmetic: an IEEE 754 double or an exact integer of unbounded size.
///
/// The kind belongs to the value: the exact integer 6 and the double 6.0 are different
/// values. The representation of exact integers stays inside the math library; a copy of an
/// exact integer shares its immutable digits, so Numbers are cheap to copy and pass by value.
class Number {
  public:
    Number(double value = 0.0) noexcept : value(value) {}  // NOLINT: implicit by design

    static Number exact(long integer);
    /// The exact integer written in decimal: an optional "-", then one or more ASCII digits,
    /// nothing before or after them.
    /// @throws InvalidOperand when the text is not of that form
    static Number from_decimal(std::string_view digits);
    /// The exact integer holding exactly the value of a finite double without fraction;
    /// negative zero gives 0.
    /// @pre `value` is finite and has no fractional part.
    static Number from_whole_double(double value);

    bool is_exact() const noexcept { return exact_value != nullptr; }
    bool is_double() const noexcept { return exact_value == nullptr; }

    /// The double held, unchanged.
    /// @pre is_double().
    double as_stored_double() const noexcept { return value; }

    /// The value taken as a double: a double unchanged, an exact integer rounded once to
    /// the nearest double, ties to even.
    /// @throws Overflow for an exact integer of magnitude 2^1024 - 2^970 or more.
    double to_double() const;

    /// The decimal digits of an exact integer in ASCII, "-" first when negative, "0" for
    /// zero; every digit, no grouping, no exponent.
    /// @pre is_exact().
    std::string exact_text() const;

    /// Whether the value equals zero (the exact 0, 0.0 or -0.0; not NaN), on the exact
    /// value: it never fails and never converts.
    bool is_zero() const noexcept;
    /// Whether the value lies below zero (not -0.0, not NaN), on the exact value: it never
    /// fails and never converts.
    bool is_negative() const noexcept;

    /// Same kind and the same value; doubles compare bit for bit except that every NaN
    /// is identical to every NaN. Meant for tests and assertions.
    friend bool identical(const Number& a, const Number& b) noexcept;

  private:
    // The exact integer's storage and the library's access to it are declared in the
    // library's private header math/exact_integer.h.
    struct Exact;
    friend struct NumberAccess;

    double value = 0.0;
    std::shared_ptr<const Exact> exact_value;
};

}  // namespace calc
