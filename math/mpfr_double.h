// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
//
// Private to the math library: MPFR numbers that round like doubles, shared by the
// conversions of exact integers (number.cpp) and by the correctly rounded functions
// (platform_math_windows.cpp). No other layer includes it.
#pragma once

#include <mpfr.h>

/// MPFR numbers of a double's precision and exponent range, and the one way to round an
/// MPFR result to a double.
namespace calc::mpfr_double {

/// MPFR's exponent range for doubles while it lives: the smallest subnormal is
/// 0.5 * 2^-1073 and the largest finite double lies below 2^1024. Within this range one
/// MPFR rounding followed by mpfr_subnormalize is a single correct rounding to a double,
/// subnormals included; MPFR's default range would round subnormal results twice.
class DoubleExponentRange {
  public:
    DoubleExponentRange() : emin(mpfr_get_emin()), emax(mpfr_get_emax()) {
        mpfr_set_emin(-1073);
        mpfr_set_emax(1024);
    }
    ~DoubleExponentRange() {
        mpfr_set_emin(emin);
        mpfr_set_emax(emax);
    }
    DoubleExponentRange(const DoubleExponentRange&) = delete;
    DoubleExponentRange& operator=(const DoubleExponentRange&) = delete;

  private:
    mpfr_exp_t emin;
    mpfr_exp_t emax;
};

/// An MPFR number of 53 bits, a double's precision; it owns its storage.
class Mpfr53 {
  public:
    /// MPFR's NaN, until something is stored.
    Mpfr53() { mpfr_init2(value, 53); }
    /// Holds x exactly, NaN and the infinities included.
    explicit Mpfr53(double x) : Mpfr53() { mpfr_set_d(value, x, MPFR_RNDN); }
    ~Mpfr53() { mpfr_clear(value); }
    Mpfr53(const Mpfr53&) = delete;
    Mpfr53& operator=(const Mpfr53&) = delete;
    mpfr_ptr get() { return value; }

  private:
    mpfr_t value;
};

/// Runs one MPFR operation at 53 bits in the double exponent range and returns its result
/// rounded once to the nearest double, ties to even, subnormals included.
/// @param operation called with the 53-bit result variable; rounds to nearest into it and
///        returns MPFR's ternary value
/// @return the double; an infinity of the right sign when the result lies at or beyond
///         2^1024 - 2^970 in magnitude; NaN when the operation gives NaN
template <typename Operation>
double correctly_rounded(Operation operation) {
    const DoubleExponentRange range;
    Mpfr53 r;
    int ternary = operation(r.get());
    ternary = mpfr_check_range(r.get(), ternary, MPFR_RNDN);
    mpfr_subnormalize(r.get(), ternary, MPFR_RNDN);
    return mpfr_get_d(r.get(), MPFR_RNDN);
}

}  // namespace calc::mpfr_double
