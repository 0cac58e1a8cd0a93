// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "math/number.h"

#include <mpfr.h>

#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>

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

}  // namespace exact

Number Number::from_whole_double(double value) {
    assert(std::isfinite(value) && std::trunc(value) == value);
    // mpz_set_d is exact for a double without fraction.
    return Number(mpz_class(value));
}

double Number::to_double() const {
    if (const double* d = std::get_if<double>(&value)) return *d;
    double out = 0.0;
    if (!exact::nearest_double(integer(), out)) throw Overflow();
    return out;
}

bool Number::is_zero() const noexcept {
    if (const double* d = std::get_if<double>(&value)) return *d == 0.0;
    return sgn(integer()) == 0;
}

bool Number::is_negative() const noexcept {
    if (const double* d = std::get_if<double>(&value)) return *d < 0.0;
    return sgn(integer()) < 0;
}

bool identical(const Number& a, const Number& b) noexcept {
    if (a.is_exact() != b.is_exact()) return false;
    if (a.is_exact()) return a.integer() == b.integer();
    const double x = a.as_stored_double();
    const double y = b.as_stored_double();
    if (std::isnan(x) || std::isnan(y)) return std::isnan(x) && std::isnan(y);
    return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y);
}

}  // namespace calc
