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
    mpz_class integer;
};

/// The math library's access to the exact integer inside a Number.
struct NumberAccess {
    static Number make(mpz_class integer) {
        Number n;
        n.exact_value = std::make_shared<const Number::Exact>(Number::Exact{std::move(integer)});
        return n;
    }
    /// The integer held by n, valid while n or a copy of it lives.
    /// @pre n.is_exact().
    static const mpz_class& integer(const Number& n) { return n.exact_value->integer; }
};

/// Correctly rounded conversions between exact rationals and doubles (ties to even,
/// subnormals included).
namespace exact {

/// Sets out to the nearest double to z and returns true; when z has none (magnitude
/// 2^1024 - 2^970 or more), returns false and leaves out unchanged.
bool nearest_double(const mpz_class& z, double& out);
/// Sets out to the nearest double to num / den and returns true; when the quotient has
/// none, returns false and leaves out unchanged.
/// @pre den is not zero.
bool nearest_double(const mpz_class& num, const mpz_class& den, double& out);
/// Splits z as m times 2^k with m in [0.5, 1) rounded once to 53 bits, sets k and returns
/// m; should the rounding reach 1, m is 0.5 and k grows by one. Never fails, whatever the
/// size.
/// @pre z > 0.
double split_binary(const mpz_class& z, long& k);

}  // namespace exact

}  // namespace calc
