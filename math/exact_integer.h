// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
//
// Private to the math library: the representation of exact integers (GMP) and the one
// home of the correctly rounded conversions to doubles (MPFR). No other layer includes it.
#pragma once

#include <gmpxx.h>

#include <memory>
#include <utility>

#include "math/number.h"

namespace calc {

/// The storage of an exact integer Number; immutable once made, shared by its copies.
struct Number::Exact {
    /// The value.
    mpz_class integer;
};

/// The math library's access to the exact integer inside a Number.
struct NumberAccess {
    /// An exact integer Number.
    /// @param integer the value, any size
    /// @return an exact integer holding it
    static Number make(mpz_class integer) {
        Number n;
        n.exact_value = std::make_shared<const Number::Exact>(Number::Exact{std::move(integer)});
        return n;
    }
    /// The integer held.
    /// @pre n.is_exact().
    /// @param n the number
    /// @return its integer, valid while n or a copy of it lives
    static const mpz_class& integer(const Number& n) { return n.exact_value->integer; }
};

/// Correctly rounded conversions between exact rationals and doubles (ties to even,
/// subnormals included).
namespace exact {

/// The nearest double to an integer.
/// @param z the integer, any size
/// @param out set to the nearest double when there is one; unchanged otherwise
/// @return false when there is none (magnitude 2^1024 - 2^970 or more)
bool nearest_double(const mpz_class& z, double& out);
/// The nearest double to an exact quotient.
/// @param num the dividend, any size
/// @param den the divisor, any size but zero
/// @param out set to the nearest double to num / den when there is one; unchanged
///        otherwise
/// @return false when there is none
bool nearest_double(const mpz_class& num, const mpz_class& den, double& out);
/// Splits a positive integer as m times 2^k with m in [0.5, 1) rounded once to 53 bits;
/// should the rounding reach 1, m is 0.5 and k grows by one. Never fails, whatever the
/// size.
/// @param z the integer, > 0
/// @param k set to the exponent
/// @return m
double split_binary(const mpz_class& z, long& k);

}  // namespace exact

}  // namespace calc
