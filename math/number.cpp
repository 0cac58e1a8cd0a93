// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "math/number.h"

#include <mpfr.h>

#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <string>

#include "math/exact_integer.h"
#include "math/math_error.h"
#include "math/mpfr_double.h"

namespace calc {
namespace {

using mpfr_double::Mpfr53;

// The nearest double to what `set_exact` stores; false when it has none.
template <typename SetExact>
bool round_to_double(SetExact set_exact, double& out) {
    const double rounded = mpfr_double::correctly_rounded(set_exact);
    if (std::isinf(rounded)) return false;
    out = rounded;
    return true;
}

}  // namespace

namespace exact {

bool nearest_double(const mpz_class& z, double& out) {
    // Integers of up to 53 bits are doubles already.
    if (mpz_sizeinbase(z.get_mpz_t(), 2) <= 53) {
        out = z.get_d();
        return true;
    }
    return round_to_double([&](mpfr_ptr r) { return mpfr_set_z(r, z.get_mpz_t(), MPFR_RNDN); },
                           out);
}

bool nearest_double(const mpz_class& num, const mpz_class& den, double& out) {
    assert(den != 0);
    mpq_class q(num, den);
    q.canonicalize();
    return round_to_double([&](mpfr_ptr r) { return mpfr_set_q(r, q.get_mpq_t(), MPFR_RNDN); },
                           out);
}

double split_binary(const mpz_class& z, long& k) {
    // MPFR's default exponent range holds every integer we meet, and mpfr_get_d_2exp rounds
    // the mantissa once (mpz_get_d_2exp would truncate it).
    Mpfr53 r;
    mpfr_set_z(r.get(), z.get_mpz_t(), MPFR_RNDN);
    return mpfr_get_d_2exp(&k, r.get(), MPFR_RNDN);
}

}  // namespace exact

Number Number::exact(long integer) { return NumberAccess::make(mpz_class(integer)); }

Number Number::from_decimal(std::string_view digits) {
    const std::string_view magnitude = digits.starts_with('-') ? digits.substr(1) : digits;
    if (magnitude.empty() || magnitude.find_first_not_of("0123456789") != std::string_view::npos) {
        throw InvalidOperand();
    }
    return NumberAccess::make(mpz_class(std::string(digits), 10));
}

Number Number::from_whole_double(double value) {
    assert(std::isfinite(value) && std::trunc(value) == value);
    // mpz_set_d is exact for a double without fraction.
    return NumberAccess::make(mpz_class(value));
}

double Number::to_double() const {
    if (is_double()) return value;
    double out = 0.0;
    if (!exact::nearest_double(exact_value->integer, out)) throw Overflow();
    return out;
}

std::string Number::exact_text() const {
    assert(is_exact());
    // Written in place: one allocation, however many digits.
    const mpz_srcptr z = exact_value->integer.get_mpz_t();
    std::string out(mpz_sizeinbase(z, 10) + 2, '\0');
    mpz_get_str(out.data(), 10, z);
    out.resize(std::char_traits<char>::length(out.data()));
    return out;
}

bool Number::is_zero() const noexcept {
    if (is_double()) return value == 0.0;
    return sgn(exact_value->integer) == 0;
}

bool Number::is_negative() const noexcept {
    if (is_double()) return value < 0.0;
    return sgn(exact_value->integer) < 0;
}

bool identical(const Number& a, const Number& b) noexcept {
    if (a.is_exact() != b.is_exact()) return false;
    if (a.is_exact()) return a.exact_value->integer == b.exact_value->integer;
    const double x = a.as_stored_double();
    const double y = b.as_stored_double();
    if (std::isnan(x) || std::isnan(y)) return std::isnan(x) && std::isnan(y);
    return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y);
}

}  // namespace calc
