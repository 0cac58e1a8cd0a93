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

struct Number::Exact {
    mpz_class integer;
};

/// The math library's access to the exact integer inside a Number.
struct NumberAccess {
    /// An exact integer Number holding `integer`.
    static Number make(mpz_class integer) {
        Number n;
        n.exact_value = std::make_shared<const Number::Exact>(Number::Exact{std::move(integer)});
        return n;
    }
    /// The integer held. @pre n.is_exact().
    static const mpz_class& integer(const Number& n) { return n.exact_value->integer; }
};

/// Correctly rounded conversions between exact rationals and doubles (ties to even,
/// subnormals included).
namespace exact {

/// The nearest double to `z`; false when it has none (magnitude 2^1024 - 2^970 or more).
bool nearest_double(const mpz_class& z, double& out);
/// The nearest double to the exact quotient `num / den`, `den` non-zero; false when it
/// has none.
bool nearest_double(const mpz_class& num, const mpz_class& den, double& out);
/// Splits `z` > 0 as m times 2^k with m in [0.5, 1) rounded once to 53 bits; should the
/// rounding reach 1, m is 0.5 and k grows by one. Never fails, whatever the size.
double split_binary(const mpz_class& z, long& k);

}  // namespace exact

}  // namespace calc
