// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
//
// MPFR's correctly rounded functions in place of MinGW-w64's: its pow rounds only about
// half of the whole-number powers a^b to the nearest double and misses others by up to 7
// units in the last place, which shows in results ("-3.0" for a cube root of -27,
// wrong digits of 663^16). Correctly rounded results differ from glibc's only where glibc
// itself does not round correctly.
#include <mpfr.h>

#include "math/mpfr_double.h"
#include "math/platform_math.h"

namespace calc::platform_math {
namespace {

using mpfr_double::Mpfr53;

// MPFR's unary and binary functions take their operands exactly: every double is a 53-bit
// MPFR number.
double apply(int (*function)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t), double x) {
    Mpfr53 operand(x);
    return mpfr_double::correctly_rounded(
        [&](mpfr_ptr r) { return function(r, operand.get(), MPFR_RNDN); });
}

double apply(int (*function)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t), double x, double y) {
    Mpfr53 first(x);
    Mpfr53 second(y);
    return mpfr_double::correctly_rounded(
        [&](mpfr_ptr r) { return function(r, first.get(), second.get(), MPFR_RNDN); });
}

}  // namespace

Functions functions() noexcept { return Functions::Mpfr; }

double pow(double x, double y) noexcept { return apply(mpfr_pow, x, y); }
double log(double x) noexcept { return apply(mpfr_log, x); }
double sin(double x) noexcept { return apply(mpfr_sin, x); }
double cos(double x) noexcept { return apply(mpfr_cos, x); }
double hypot(double x, double y) noexcept { return apply(mpfr_hypot, x, y); }

}  // namespace calc::platform_math
