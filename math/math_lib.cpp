// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "math/math_lib.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "math/exact_integer.h"
#include "math/platform_math.h"

namespace calc {
namespace {

constexpr unsigned long MAX_FACTORIAL = 999;
constexpr double PI = 3.141592653589793;
// Every magnitude of 2^1024 or more lies beyond the double range.
constexpr unsigned long DOUBLE_RANGE_BITS = 1024;

const mpz_class& integer(const Number& n) { return NumberAccess::integer(n); }
Number exact_number(mpz_class z) { return NumberAccess::make(std::move(z)); }

bool is_integer(double y) { return std::isfinite(y) && std::trunc(y) == y; }

// Every double of magnitude 2^53 or more is even, and fmod is exact, so this needs no
// special case for large values.
bool is_odd_integer(double y) { return is_integer(y) && std::fabs(std::fmod(y, 2.0)) == 1.0; }

// Only whether n modulo 2 is zero matters. The floored remainder is the truncated one
// plus 2.0 when negative, which lies in (0, 2] and is never zero, so fmod decides alone.
// A NaN remainder (infinite or NaN n) is not zero.
bool is_even_degree(double n) { return std::fmod(n, 2.0) == 0.0; }

// pow as the platform's functions define it, except that the infinities it uses to signal a pole or
// an overflow of finite operands become failures.
double real_power(double x, double y) {
    if (x == 0.0 && std::isfinite(y) && y < 0.0) throw DivideByZero();
    const double result = platform_math::pow(x, y);
    if (std::isinf(result) && std::isfinite(x) && std::isfinite(y)) throw Overflow();
    return result;
}

// The exact power, or Overflow. |a| >= 2^(bits-1), so |a|^n >= 2^((bits-1)n): once that
// bound reaches the double range the power is certain to have no nearest double, and a
// huge exponent never gets as far as mpz_pow_ui.
Number exact_power(const mpz_class& a, const mpz_class& n) {
    if (mpz_cmpabs_ui(a.get_mpz_t(), 1) <= 0) {
        // 0, 1 and -1 stay small for every exponent.
        if (sgn(a) == 0) return Number::exact(n == 0 ? 1 : 0);
        if (sgn(a) > 0 || mpz_even_p(n.get_mpz_t())) return Number::exact(1);
        return Number::exact(-1);
    }
    const std::size_t bits = mpz_sizeinbase(a.get_mpz_t(), 2);
    if (mpz_cmp_ui(n.get_mpz_t(), DOUBLE_RANGE_BITS) >= 0 ||
        (bits - 1) * n.get_ui() >= DOUBLE_RANGE_BITS) {
        throw Overflow();
    }
    mpz_class result;
    mpz_pow_ui(result.get_mpz_t(), a.get_mpz_t(), n.get_ui());
    double unused = 0.0;
    if (!exact::nearest_double(result, unused)) throw Overflow();
    return exact_number(std::move(result));
}

// The modulus of the principal complex power (-|a|)^e, in this order and with these
// roundings: it differs from pow(|a|, e) in the last place (the cube root of -27 is
// -3.0000000000000004), and results must match that.
double complex_power_modulus(double magnitude, double e) {
    const double m = platform_math::pow(magnitude, e);
    if (std::isinf(m)) throw Overflow();
    const double phi = PI * e;
    const double re = m * platform_math::cos(phi);
    const double im = m * platform_math::sin(phi);
    const double modulus = platform_math::hypot(re, im);
    if (std::isinf(modulus)) throw Overflow();
    return modulus;
}

// ln of an exact integer beyond the double range: a = m * 2^k with m rounded once to 53
// bits, and log(m) + (log(2) * k) with the product rounded before the sum.
double ln_of_large(const mpz_class& a) {
    long k = 0;
    const double m = exact::split_binary(a, k);
    return platform_math::log(m) + (platform_math::log(2.0) * static_cast<double>(k));
}

Number factorial_of(unsigned long n) {
    mpz_class result;
    mpz_fac_ui(result.get_mpz_t(), n);
    return NumberAccess::make(std::move(result));
}

}  // namespace

Number MathLib::add(const Number& a, const Number& b) {
    if (a.is_exact() && b.is_exact()) return exact_number(integer(a) + integer(b));
    return a.to_double() + b.to_double();
}

Number MathLib::sub(const Number& a, const Number& b) {
    if (a.is_exact() && b.is_exact()) return exact_number(integer(a) - integer(b));
    return a.to_double() - b.to_double();
}

Number MathLib::mul(const Number& a, const Number& b) {
    if (a.is_exact() && b.is_exact()) return exact_number(integer(a) * integer(b));
    return a.to_double() * b.to_double();
}

Number MathLib::div(const Number& a, const Number& b) {
    if (b.is_zero()) throw DivideByZero();
    if (a.is_exact() && b.is_exact()) {
        // One rounding of the exact quotient: 999! / 998! is 999.0 although neither
        // operand has a nearest double.
        double quotient = 0.0;
        if (!exact::nearest_double(integer(a), integer(b), quotient)) throw Overflow();
        return quotient;
    }
    return a.to_double() / b.to_double();
}

Number MathLib::power(const Number& a, const Number& n) {
    // An exact n is an integer whatever its size, so only a double n can take the
    // odd-root path.
    if (a.is_negative() && n.is_double() && !is_integer(n.as_stored_double())) {
        const double inv = 1.0 / n.as_stored_double();
        if (!is_odd_integer(inv)) {
            throw InvalidOperand("Negative base with non-odd-root exponent");
        }
        // |n| is at most about 1/3 here, so a finite base cannot overflow; an infinite
        // base gives -inf or -0.0 and passes.
        return -real_power(std::fabs(a.to_double()), n.as_stored_double());
    }
    if (a.is_exact() && n.is_exact() && sgn(integer(n)) >= 0) {
        return exact_power(integer(a), integer(n));
    }
    const double result = real_power(a.to_double(), n.to_double());
    if (std::isinf(result)) throw Overflow();
    return result;
}

Number MathLib::root(const Number& a, const Number& n) {
    if (n.is_zero()) throw InvalidOperand();
    const bool even_degree = n.is_exact() ? mpz_even_p(integer(n).get_mpz_t()) != 0
                                          : is_even_degree(n.as_stored_double());
    if (even_degree && a.is_negative()) throw InvalidOperand();

    double e = 0.0;
    if (n.is_exact()) {
        // The exact reciprocal has magnitude at most 1, so it always has a nearest double
        // (subnormal or zero for a degree beyond the double range).
        exact::nearest_double(mpz_class(1), integer(n), e);
    } else {
        e = 1.0 / n.as_stored_double();
    }

    const double x = a.to_double();
    if (!even_degree && a.is_negative()) {
        if (std::isfinite(x) && std::isfinite(e) && !is_integer(e)) {
            return -complex_power_modulus(-x, e);
        }
        return -std::fabs(real_power(x, e));
    }
    return real_power(x, e);
}

Number MathLib::factorial(const Number& n) {
    if (n.is_exact()) {
        const mpz_class& value = integer(n);
        if (value > MAX_FACTORIAL) throw Overflow();
        if (sgn(value) < 0) throw InvalidOperand();
        return factorial_of(value.get_ui());
    }
    const double value = n.as_stored_double();
    if (value > static_cast<double>(MAX_FACTORIAL)) throw Overflow();
    if (value < 0.0) throw InvalidOperand();
    if (!is_integer(value)) throw InvalidOperand();
    return factorial_of(static_cast<unsigned long>(value));
}

Number MathLib::ln(const Number& a) {
    if (a.is_zero() || a.is_negative()) throw InvalidOperand();
    if (a.is_double()) return platform_math::log(a.as_stored_double());
    double nearest = 0.0;
    if (exact::nearest_double(integer(a), nearest)) return platform_math::log(nearest);
    return ln_of_large(integer(a));
}

Number add(const Number& a, const Number& b) { return MathLib::add(a, b); }
Number sub(const Number& a, const Number& b) { return MathLib::sub(a, b); }
Number mul(const Number& a, const Number& b) { return MathLib::mul(a, b); }
Number div(const Number& a, const Number& b) { return MathLib::div(a, b); }
Number power(const Number& a, const Number& n) { return MathLib::power(a, n); }
Number root(const Number& a, const Number& n) { return MathLib::root(a, n); }
Number factorial(const Number& n) { return MathLib::factorial(n); }
Number ln(const Number& a) { return MathLib::ln(a); }

}  // namespace calc
