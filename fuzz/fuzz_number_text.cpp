// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
//
// Arbitrary bytes as a number text, checked against an independent reading: a small
// grammar of its own, digit values from the Unicode general category alone, and the C
// library's correctly rounded strtod under the C locale. The written form of every double
// read is checked against a writer built on the C library's correctly rounded printf. The
// result rule never fails, never writes "-nan", and what it shows reads back.
#include <locale.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "engine/number_text.h"
#include "engine/unicode_digits.h"
#include "math/math_error.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

bool same_double(double a, double b) {
    if (std::isnan(a)) return std::isnan(b);
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool is_decimal_digit(UChar32 c) { return u_charType(c) == U_DECIMAL_DIGIT_NUMBER; }

// Unicode assigns decimal digits only in runs of ten, 0 to 9 in order, so the value of a
// digit is its distance from the start of its block of digits, modulo ten.
char digit_value(UChar32 c) {
    UChar32 start = c;
    while (start > 0 && is_decimal_digit(start - 1)) --start;
    return static_cast<char>('0' + (c - start) % 10);
}

// The text in ASCII when the grammar accepts it: sign? (mantissa exponent? | inf | nan),
// where a mantissa is digits ("." digits?)? or "." digits, and an exponent is "e" sign?
// digits.
std::optional<std::string> ascii_form(std::string_view text) {
    std::u32string points;
    for (std::int32_t i = 0, length = static_cast<std::int32_t>(text.size()); i < length;) {
        UChar32 c = 0;
        U8_NEXT(reinterpret_cast<const std::uint8_t*>(text.data()), i, length, c);
        if (c < 0) return std::nullopt;
        points.push_back(static_cast<char32_t>(c));
    }
    std::string ascii;
    std::size_t at = 0;
    const auto take_sign = [&] {
        if (at < points.size() && (points[at] == U'+' || points[at] == U'-')) {
            ascii.push_back(static_cast<char>(points[at++]));
        }
    };
    const auto take_digits = [&] {
        std::size_t count = 0;
        for (; at < points.size() && is_decimal_digit(static_cast<UChar32>(points[at])); ++at) {
            ascii.push_back(digit_value(static_cast<UChar32>(points[at])));
            ++count;
        }
        return count;
    };
    take_sign();
    const std::u32string_view rest = std::u32string_view(points).substr(at);
    if (rest == U"inf" || rest == U"nan") return ascii + (rest == U"inf" ? "inf" : "nan");
    std::size_t digits = take_digits();
    if (at < points.size() && points[at] == U'.') {
        ascii.push_back('.');
        ++at;
        digits += take_digits();
    }
    if (digits == 0) return std::nullopt;
    if (at < points.size() && points[at] == U'e') {
        ascii.push_back('e');
        ++at;
        take_sign();
        if (take_digits() == 0) return std::nullopt;
    }
    if (at != points.size()) return std::nullopt;
    return ascii;
}

double reference_read(const std::string& ascii) {
    static const locale_t c_locale = ::newlocale(LC_ALL_MASK, "C", locale_t{});
    require(c_locale != locale_t{});
    char* end = nullptr;
    const double value = ::strtod_l(ascii.c_str(), &end, c_locale);
    require(*end == '\0');
    return value;
}

// The written form of a double by the rules of number text: the shortest digits that read
// back (the nearest such string, which is printf's correctly rounded one), in fixed
// notation for decimal exponents -4 to 15 and as "d.ddde±XX" otherwise.
std::string reference_write(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    const std::string sign = std::signbit(value) ? "-" : "";
    const double magnitude = std::fabs(value);
    if (magnitude == 0.0) return sign + "0.0";
    char buffer[64];
    std::string digits;
    int exponent = 0;
    for (int count = 1; count <= 17; ++count) {
        std::snprintf(buffer, sizeof buffer, "%.*e", count - 1, magnitude);
        if (reference_read(buffer) != magnitude) continue;
        const std::string scientific = buffer;
        const std::size_t e = scientific.find('e');
        for (std::size_t i = 0; i < e; ++i) {
            if (scientific[i] != '.') digits.push_back(scientific[i]);
        }
        exponent = std::atoi(scientific.c_str() + e + 1);
        break;
    }
    require(!digits.empty() && digits.back() != '0');
    if (exponent >= 0 && exponent <= 15) {
        const auto whole = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= whole) return sign + digits + std::string(whole - digits.size(), '0') + ".0";
        return sign + digits.substr(0, whole) + "." + digits.substr(whole);
    }
    if (exponent < 0 && exponent >= -4) {
        return sign + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    std::string text = sign + digits.substr(0, 1);
    if (digits.size() > 1) text += "." + digits.substr(1);
    const std::string power = std::to_string(std::abs(exponent));
    return text + (exponent < 0 ? "e-" : "e+") + (power.size() < 2 ? "0" : "") + power;
}

// Whether the text holds a digit of the engine's table that this ICU does not assign at
// all: the table may come from a later Unicode version than the ICU at hand (Debian 12's
// knows Unicode 15.0), and ICU cannot judge such a text.
bool has_digit_unknown_to_icu(std::string_view text) {
    for (std::int32_t i = 0, length = static_cast<std::int32_t>(text.size()); i < length;) {
        UChar32 c = 0;
        U8_NEXT(reinterpret_cast<const std::uint8_t*>(text.data()), i, length, c);
        if (c >= 0 && u_charType(c) == U_UNASSIGNED &&
            calc::decimal_digit_value(static_cast<char32_t>(c)) >= 0) {
            return true;
        }
    }
    return false;
}

void check_written(const std::string& text) {
    require(!text.empty());
    require(text.find("-nan") == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (has_digit_unknown_to_icu(text)) return 0;
    const std::optional<std::string> ascii = ascii_form(text);
    double value = 0.0;
    try {
        value = calc::parse_number(text);
    } catch (const calc::InvalidOperand&) {
        require(!ascii);
        return 0;
    }
    require(ascii.has_value());
    require(same_double(value, reference_read(*ascii)));

    const std::string written = calc::format_number(calc::Number(value));
    require(written == reference_write(value));
    require(same_double(calc::parse_number(written), value));

    const calc::Number rounded = calc::round_result(calc::Number(value));
    const std::string shown = calc::format_number(rounded);
    check_written(shown);
    // What is shown is read again by the next "=": it must stay readable.
    const double again = calc::parse_number(shown);
    if (rounded.is_double()) require(same_double(again, rounded.as_stored_double()));
    return 0;
}
