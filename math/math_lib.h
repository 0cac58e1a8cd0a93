// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include "math/math_error.h"
#include "math/number.h"

namespace calc {

/// The calculator's eight operations over `Number`; stateless.
///
/// Exact integers stay exact through add, sub, mul and power of two exact integers;
/// every other result is a double. Where an exact integer meets a double it is taken as
/// its nearest double (ties to even), and one without a nearest double fails with
/// `Overflow`. Results of pow, sin, cos, hypot and log are the platform's.
class MathLib {
  public:
    MathLib() = delete;

    // Basic arithmetic.

    /// a + b. @throws Overflow when an exact integer without nearest double meets a double.
    static Number add(const Number& a, const Number& b);
    /// a - b. @throws Overflow as for add.
    static Number sub(const Number& a, const Number& b);
    /// a times b. @throws Overflow as for add.
    static Number mul(const Number& a, const Number& b);
    /// a divided by b, a double; two exact integers divide exactly, then round once.
    /// @throws DivideByZero when b equals zero (tested first).
    /// @throws Overflow for an exact quotient or operand beyond the double range.
    static Number div(const Number& a, const Number& b);

    // Powers and roots.

    /// a to the power n; exact only for two exact integers with n >= 0.
    /// @throws DivideByZero for a zero base with a negative finite exponent.
    /// @throws Overflow for any infinite result or an operand beyond the double range.
    /// @throws InvalidOperand ("Negative base with non-odd-root exponent") for a negative
    ///         base whose exponent is not an integer and has no odd-integer reciprocal.
    static Number power(const Number& a, const Number& n);
    /// The n-th root of the radicand a, a double.
    /// @throws InvalidOperand for degree zero, or an even degree with a negative radicand.
    /// @throws DivideByZero for a zero radicand with a negative finite reciprocal degree.
    /// @throws Overflow for a finite overflow or a radicand beyond the double range.
    static Number root(const Number& a, const Number& n);

    // Functions.

    /// n!, an exact integer. Callers pass an exact integer; a double n is taken as its
    /// exact integer when it is a whole number.
    /// @throws Overflow when n > 999 (tested first; includes plus infinity).
    /// @throws InvalidOperand when n < 0, or for a double n that is not a whole number
    ///         (NaN included).
    static Number factorial(const Number& n);
    /// The natural logarithm of a, a double; size never fails.
    /// @throws InvalidOperand when a <= 0.
    static Number ln(const Number& a);
};

/// Free functions, each the static member of the same name.
Number add(const Number& a, const Number& b);
Number sub(const Number& a, const Number& b);
Number mul(const Number& a, const Number& b);
Number div(const Number& a, const Number& b);
Number power(const Number& a, const Number& n);
Number root(const Number& a, const Number& n);
Number factorial(const Number& n);
Number ln(const Number& a);

}  // namespace calc
