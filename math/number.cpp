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

namespace calc {
namespace {

// MPFR's exponent range for doubles: the smallest subnormal is 0.5 * 2^-1073 and the
// largest finite double lies below 2^1024. Within this range one mpfr_set_* rounding
// followed by mpfr_subnormalize is a single correct rounding, subnormals included;
// MPFR's default range would round subnormal results twice.
constexpr mpfr_exp_t DOUBLE_EMIN = -1073;
constexpr mpfr_exp_t DOUBLE_EMAX = 1024;

class DoubleExponentRange {
  public:
    DoubleExponentRange() : emin(mpfr_get_emin()), emax(mpfr_get_emax()) {
        mpfr_set_emin(DOUBLE_EMIN);
        mpfr_set_emax(DOUBLE_EMAX);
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

class Mpfr53 {
  public:
    Mpfr53() { mpfr_init2(value, 53); }
    ~Mpfr53() { mpfr_clear(value); }
    Mpfr53(const Mpfr53&) = delete;
    Mpfr53& operator=(const Mpfr53&) = delete;
    mpfr_ptr get() { return value; }

  private:
    mpfr_t value;
};

template <typename SetExact>
bool round_to_double(SetExact set_exact, double& out) {
    DoubleExponentRange range;
    Mpfr53 r;
    int ternary = set_exact(r.get());
    ternary = mpfr_check_range(r.get(), ternary, MPFR_RNDN);
    mpfr_subnormalize(r.get(), ternary, MPFR_RNDN);
    if (mpfr_inf_p(r.get())) return false;
    out = mpfr_get_d(r.get(), MPFR_RNDN);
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
