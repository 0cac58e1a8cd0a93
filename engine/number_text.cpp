// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "engine/number_text.h"

#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

#include "engine/unicode_digits.h"
#include "math/math_error.h"

namespace calc {
namespace {

// Decimal exponents are clamped here while reading: far beyond any double, and far
// from overflowing an int64 even after adding the length of the longest text.
constexpr std::int64_t EXPONENT_CLAMP = 1'000'000'000'000'000;

// With its leading digit at these decimal exponents or beyond, a value is certainly
// infinite (>= 1e309) or certainly rounds to zero (< 1e-324, below half of 5e-324).
constexpr std::int64_t OVERFLOW_EXPONENT = 309;
constexpr std::int64_t UNDERFLOW_EXPONENT = -325;

// Reads number text from the front; only ASCII and decimal digits of any script are
// accepted, so every other byte simply ends a grammar element.
class Scanner {
  public:
    explicit Scanner(std::string_view text) : rest(text) {}

    bool at_end() const noexcept { return rest.empty(); }

    bool accept(char c) noexcept {
        if (rest.empty() || rest.front() != c) return false;
        rest.remove_prefix(1);
        return true;
    }

    bool accept_word(std::string_view word) noexcept {
        if (!rest.starts_with(word)) return false;
        rest.remove_prefix(word.size());
        return true;
    }

    /// Consumes a run of digits, calling `take` with the value of each.
    /// @return the number of digits consumed.
    template <typename Take>
    std::int64_t digit_run(Take&& take) {
        std::int64_t count = 0;
        for (;;) {
            // ASCII digits need no decoding: long texts such as factorials stay fast.
            std::size_t i = 0;
            while (i < rest.size() && rest[i] >= '0' && rest[i] <= '9') take(rest[i++] - '0');
            count += static_cast<std::int64_t>(i);
            rest.remove_prefix(i);
            if (rest.empty() || static_cast<unsigned char>(rest.front()) < 0x80) return count;
            std::string_view probe = rest;
            const int value = decimal_digit_value(next_code_point(probe));
            if (value < 0) return count;
            take(value);
            ++count;
            rest = probe;
        }
    }

  private:
    std::string_view rest;
};

// Appends the mantissa's digits from the first non-zero one on to `significant`, as
// ASCII, and gives the power of ten of that first non-zero digit. Returns false when
// the mantissa has no digit at all.
bool scan_mantissa(Scanner& in, std::string& significant, std::int64_t& leading_exponent) {
    const std::size_t first = significant.size();
    std::int64_t leading_zeros = 0;
    const auto take = [&](int d) {
        if (d == 0 && significant.size() == first)
            ++leading_zeros;
        else
            significant.push_back(static_cast<char>('0' + d));
    };
    const std::int64_t integer_digits = in.digit_run(take);
    std::int64_t fraction_digits = 0;
    if (in.accept('.')) fraction_digits = in.digit_run(take);
    if (integer_digits + fraction_digits == 0) return false;
    leading_exponent = integer_digits - 1 - leading_zeros;
    return true;
}

// Reads an optional sign and at least one digit after the "e"; false when the text
// does not continue that way.
bool scan_exponent(Scanner& in, std::int64_t& exponent) {
    const bool negative = in.accept('-');
    if (!negative) in.accept('+');
    std::int64_t magnitude = 0;
    const auto take = [&](int d) {
        if (magnitude < EXPONENT_CLAMP) magnitude = magnitude * 10 + d;
    };
    if (in.digit_run(take) == 0) return false;
    exponent = negative ? -magnitude : magnitude;
    return true;
}

// The double nearest to d1.d2...dn times 10^exponent, where `ascii` holds an optional
// "-" and then the digits d1...dn from index `first` (none for zero). The standard
// library's correctly rounded conversion does the work; out-of-range results are
// decided here from the exponent alone.
double convert(std::string& ascii, std::size_t first, std::int64_t exponent, bool negative) {
    const double zero = negative ? -0.0 : 0.0;
    const double infinity = negative ? -std::numeric_limits<double>::infinity()
                                     : std::numeric_limits<double>::infinity();
    if (ascii.size() == first || exponent <= UNDERFLOW_EXPONENT) return zero;
    if (exponent >= OVERFLOW_EXPONENT) return infinity;

    // Trailing zeros carry no value and would only lengthen the text to convert.
    ascii.erase(ascii.find_last_not_of('0') + 1);
    if (ascii.size() - first > 1) ascii.insert(first + 1, 1, '.');
    ascii.push_back('e');
    std::array<char, 8> exponent_text{};
    const auto written =
        std::to_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);
    ascii.append(exponent_text.data(), written.ptr);

    double result = 0.0;
    const char* const end = ascii.data() + ascii.size();
    const auto [ptr, ec] = std::from_chars(ascii.data(), end, result);
    assert(ptr == end);
    // Out of range leaves `result` untouched: with the leading digit between 10^-324
    // and 10^308 a negative exponent can only have underflowed, a positive one only
    // overflowed.
    if (ec == std::errc::result_out_of_range) return exponent < 0 ? zero : infinity;
    assert(ec == std::errc());
    return result;
}

// Lays out the shortest digits of a finite double; `x` is not negative.
void write_finite(std::string& out, double x) {
    // Shortest round-trip digits, the nearest when several qualify: "d.ddde±XX".
    std::array<char, 32> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x,
                                       std::chars_format::scientific);
    assert(written.ec == std::errc());
    const std::string_view sci(buffer.data(),
                               static_cast<std::size_t>(written.ptr - buffer.data()));
    const std::size_t e_pos = sci.find('e');
    assert(e_pos != std::string_view::npos);

    std::array<char, 20> digits{};
    std::size_t n = 0;
    for (std::size_t i = 0; i < e_pos; ++i) {
        if (sci[i] != '.') digits[n++] = sci[i];
    }
    int exponent = 0;
    const char* const exp_begin = sci.data() + e_pos + 1 + (sci[e_pos + 1] == '+' ? 1 : 0);
    std::from_chars(exp_begin, sci.data() + sci.size(), exponent);

    const std::string_view d(digits.data(), n);
    if (exponent >= -4 && exponent <= 15) {
        if (exponent >= 0) {
            const auto integer_digits = static_cast<std::size_t>(exponent) + 1;
            if (n <= integer_digits) {
                out.append(d);
                out.append(integer_digits - n, '0');
                out.append(".0");
            } else {
                out.append(d.substr(0, integer_digits));
                out.push_back('.');
                out.append(d.substr(integer_digits));
            }
        } else {
            out.append("0.");
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out.append(d);
        }
        return;
    }
    out.push_back(d.front());
    if (n > 1) {
        out.push_back('.');
        out.append(d.substr(1));
    }
    out.push_back('e');
    out.push_back(exponent < 0 ? '-' : '+');
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) out.push_back('0');
    std::array<char, 8> exponent_text{};
    const auto exp_written =
        std::to_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), magnitude);
    out.append(exponent_text.data(), exp_written.ptr);
}

std::string format_double(double x) {
    if (std::isnan(x)) return "nan";
    if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
    std::string out;
    out.reserve(32);
    if (std::signbit(x)) out.push_back('-');
    write_finite(out, std::fabs(x));
    return out;
}

}  // namespace

double parse_number(std::string_view text) {
    Scanner in(text);
    const bool negative = in.accept('-');
    if (!negative) in.accept('+');

    if (in.accept_word("inf")) {
        if (!in.at_end()) throw InvalidOperand();
        return negative ? -std::numeric_limits<double>::infinity()
                        : std::numeric_limits<double>::infinity();
    }
    if (in.accept_word("nan")) {
        if (!in.at_end()) throw InvalidOperand();
        return std::numeric_limits<double>::quiet_NaN();
    }

    // The significant digits go straight into the text for the conversion.
    std::string ascii;
    ascii.reserve(text.size() + 24);
    if (negative) ascii.push_back('-');
    const std::size_t first = ascii.size();
    std::int64_t leading_exponent = 0;
    if (!scan_mantissa(in, ascii, leading_exponent)) throw InvalidOperand();
    std::int64_t exponent = 0;
    if (in.accept('e') && !scan_exponent(in, exponent)) throw InvalidOperand();
    if (!in.at_end()) throw InvalidOperand();
    return convert(ascii, first, leading_exponent + exponent, negative);
}

std::string format_number(const Number& value) {
    if (value.is_exact()) return value.exact_text();
    return format_double(value.as_stored_double());
}

Number round_result(const Number& value) {
    if (value.is_exact()) return value;
    const double x = value.as_stored_double();
    if (!std::isfinite(x)) return value;
    if (std::trunc(x) == x) return Number::from_whole_double(x);

    // Here |x| < 2^52, so the fixed text has at most 16 integer digits. to_chars with a
    // precision rounds the exact binary value, ties to even, and from_chars of the
    // 4-place text then gives the double nearest to that multiple of 0.0001. A tiny
    // negative value is written "-0.0000" and reads back as negative zero, as it must.
    std::array<char, 64> buffer{};
    const auto written =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, std::chars_format::fixed, 4);
    assert(written.ec == std::errc());
    double rounded = 0.0;
    [[maybe_unused]] const auto read = std::from_chars(buffer.data(), written.ptr, rounded);
    assert(read.ec == std::errc() && read.ptr == written.ptr);
    return Number(rounded);
}

}  // namespace calc
