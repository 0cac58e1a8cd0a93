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

    /// a + b: the exact sum of two exact integers, else the IEEE sum of both taken as
    /// doubles, rounded to nearest; a sum too large becomes an infinity without failing.
    /// @throws Overflow when an exact integer without nearest double meets a double
    static Number add(const Number& a, const Number& b);
    /// a - b, by the rules of `add`.
    /// @throws Overflow when an exact integer without nearest double meets a double
    static Number sub(const Number& a, const Number& b);
    /// a times b, by the rules of `add`.
    /// @throws Overflow when an exact integer without nearest double meets a double
    static Number mul(const Number& a, const Number& b);
    /// a divided by b: two exact integers divide exactly and round once (999! / 998! is
    /// 999.0), any other pair divides as doubles; a quotient too large for a double
    /// becomes an infinity without failing.
    /// @return a double
    /// @throws DivideByZero when b equals zero (0, 0.0 or -0.0), tested first
    /// @throws Overflow for an exact quotient beyond the double range, or an exact
    ///         integer without nearest double that meets a double
    static Number div(const Number& a, const Number& b);

    // Powers and roots.

    /// a to the power n, by the platform's pow of both taken as doubles; exact for two
    /// exact integers with n >= 0. A negative base with an exponent that is not an integer
    /// gives minus the power of its magnitude when 1 / n, rounded, is an odd integer.
    /// @return a double, or an exact integer for two exact integers with n >= 0
    /// @throws DivideByZero for a zero base with a negative finite exponent
    /// @throws Overflow for any infinite result or an operand beyond the double range
    /// @throws InvalidOperand ("Negative base with non-odd-root exponent") for a negative
    ///         base whose exponent is not an integer and has no odd-integer reciprocal
    static Number power(const Number& a, const Number& n);
    /// The n-th root of a: a to the power 1 / n (rounded once). A negative radicand with a
    /// degree that is not even gives a negative root: where 1 / n is not an integer, minus
    /// the modulus of the principal complex power, which can differ from the root of the
    /// magnitude in the last place (the cube root of -27 is -3.0000000000000004). An
    /// infinite radicand gives an infinite root without failing, and an exact degree beyond
    /// the double range is allowed.
    /// @return a double
    /// @throws InvalidOperand for degree zero, or an even degree with a negative radicand
    /// @throws DivideByZero for a zero radicand with a negative finite reciprocal degree
    /// @throws Overflow for a finite overflow or a radicand beyond the double range
    static Number root(const Number& a, const Number& n);

    // Functions.

    /// n!, exactly. Callers pass an exact integer; a double n is taken as its exact
    /// integer when it is a whole number.
    /// @return an exact integer
    /// @throws Overflow when n > 999 (tested first; includes plus infinity)
    /// @throws InvalidOperand when n < 0, or for a double n that is not a whole number
    ///         (NaN included)
    static Number factorial(const Number& n);
    /// The natural logarithm of a, by the platform's log. An exact integer beyond the double
    /// range is split as m times 2^k first, so size never fails; plus infinity gives plus
    /// infinity and NaN gives NaN.
    /// @return a double
    /// @throws InvalidOperand when a <= 0 (-0.0 included)
    static Number ln(const Number& a);
};

// The free functions: each is the static member of the same name, with its contract.

/// @copydoc MathLib::add
Number add(const Number& a, const Number& b);
/// @copydoc MathLib::sub
Number sub(const Number& a, const Number& b);
/// @copydoc MathLib::mul
Number mul(const Number& a, const Number& b);
/// @copydoc MathLib::div
Number div(const Number& a, const Number& b);
/// @copydoc MathLib::power
Number power(const Number& a, const Number& n);
/// @copydoc MathLib::root
Number root(const Number& a, const Number& n);
/// @copydoc MathLib::factorial
Number factorial(const Number& n);
/// @copydoc MathLib::ln
Number ln(const Number& a);

}  // namespace calc
