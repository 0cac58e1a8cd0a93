// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

/// The elementary functions whose results fix the last place of power, root and logarithm,
/// one implementation per system, chosen by CALC_SYSTEM in CMake: on Windows MPFR's,
/// correctly rounded (platform_math_windows.cpp); on Linux the C library's, glibc's
/// (platform_math_linux.cpp). MinGW-w64's own pow is several units in the last place off
/// for many whole-number powers, so Windows takes MPFR's, which differ from glibc's only
/// where glibc does not round correctly.
///
/// Every function follows C's special cases for infinities, zeros and NaN (IEEE 754's
/// pow, log, sin, cos and hypot), so callers see the same results whichever is compiled in.
/// Only the math library and its tests include this header.
namespace calc::platform_math {

/// Whose functions this build uses.
enum class Functions {
    CLibrary,  ///< the system's C library: glibc on Linux
    Mpfr,      ///< MPFR's, correctly rounded to nearest, ties to even (Windows)
};

Functions functions() noexcept;

/// x to the power y, rounded to a double, with C's pow special cases: an infinity for a
/// zero base with a negative odd exponent (signed) or any other negative exponent and for a
/// finite overflow, NaN for a negative finite base with a finite exponent that is not an
/// integer.
double pow(double x, double y) noexcept;

/// The natural logarithm of x, rounded to a double; minus infinity for a zero x, NaN for a
/// negative one.
double log(double x) noexcept;

/// The sine of x in radians, rounded to a double; NaN for an infinite x.
double sin(double x) noexcept;

/// The cosine of x in radians, rounded to a double; NaN for an infinite x.
double cos(double x) noexcept;

/// The length of the vector (x, y), rounded to a double, without overflow or underflow on
/// the way; plus infinity when either is infinite, even with a NaN beside it.
double hypot(double x, double y) noexcept;

}  // namespace calc::platform_math
