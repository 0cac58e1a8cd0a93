// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
//
// The C library's functions, unchanged: on Linux every result is glibc's, bit for bit.
#include <cmath>

#include "math/platform_math.h"

namespace calc::platform_math {

Functions functions() noexcept { return Functions::CLibrary; }

double pow(double x, double y) noexcept { return std::pow(x, y); }
double log(double x) noexcept { return std::log(x); }
double sin(double x) noexcept { return std::sin(x); }
double cos(double x) noexcept { return std::cos(x); }
double hypot(double x, double y) noexcept { return std::hypot(x, y); }

}  // namespace calc::platform_math
