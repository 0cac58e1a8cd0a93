// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "engine/unicode_digits.h"

#include <gtest/gtest.h>

#include <string>

namespace calc {
namespace {

template <typename Row>
std::string row_name(const testing::TestParamInfo<Row>& info) {
    return info.param.name;
}

struct CountRow {
    std::string name;
    std::string text;
    std::size_t code_points;
};

class CodePointCount : public ::testing::TestWithParam<CountRow> {};

TEST_P(CodePointCount, CountsCodePointsNotBytes) {
    EXPECT_EQ(GetParam().code_points, code_point_count(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    UnicodeDigits, CodePointCount,
    ::testing::Values(CountRow{"Empty", "", 0}, CountRow{"Ascii", "sqrt", 4},
                      CountRow{"Superscripts", "\u00B2\u00B7\u2075", 3},
                      CountRow{"Radical", "\u221A2", 2}, CountRow{"FourByte", "\U0001D7D8", 1},
                      // Every byte that starts no valid sequence counts as one code point.
                      CountRow{"InvalidBytes", "\xFF\xFE", 2},
                      CountRow{"Truncated", "1\xE2\x82", 3},
                      CountRow{"LoneContinuation",
                               "\x80"
                               "a",
                               2},
                      CountRow{"Overlong", "\xC0\x80", 2}, CountRow{"Surrogate", "\xED\xA0\x80", 3},
                      CountRow{"BeyondUnicode", "\xF4\x90\x80\x80", 4}),
    row_name<CountRow>);

TEST(UnicodeDigitsDecode, InvalidByteConsumesOneByte) {
    std::string_view text = "\xE2\x82\xB2";  // U+20B2 is valid
    EXPECT_EQ(U'\u20B2', next_code_point(text));
    EXPECT_TRUE(text.empty());
    text =
        "\xE2\x82"
        "5";
    EXPECT_EQ(static_cast<char32_t>(-1), next_code_point(text));
    EXPECT_EQ(
        "\x82"
        "5",
        text);
}

struct TailRow {
    std::string name;
    std::string text;
    std::size_t count;
    std::size_t bytes;
};

class TailBytes : public ::testing::TestWithParam<TailRow> {};

TEST_P(TailBytes, MeasuresLastCodePoints) {
    EXPECT_EQ(GetParam().bytes, tail_bytes(GetParam().text, GetParam().count));
}

INSTANTIATE_TEST_SUITE_P(
    UnicodeDigits, TailBytes,
    ::testing::Values(TailRow{"None", "12", 0, 0}, TailRow{"LastSuperscript", "1\u00B2", 1, 2},
                      TailRow{"Whole", "1\u00B2", 2, 3}, TailRow{"MoreThanThere", "ab", 5, 2},
                      TailRow{"Radical", "x\u221A", 1, 3},
                      TailRow{"InvalidLast", "\u00B2\xFF", 1, 1},
                      // The truncated sequence splits into two one-byte code points.
                      TailRow{"TruncatedLast", "a\xE2\x82", 2, 2}),
    row_name<TailRow>);

struct DigitRow {
    std::string name;
    std::string text;
    bool is_digit_text;
    int decimal_value;  // of the first code point
};

class DigitRules : public ::testing::TestWithParam<DigitRow> {};

TEST_P(DigitRules, ClassifiesDigits) {
    const DigitRow& row = GetParam();
    EXPECT_EQ(row.is_digit_text, is_digit_text(row.text));
    if (row.text.empty()) return;
    std::string_view text = row.text;
    EXPECT_EQ(row.decimal_value, decimal_digit_value(next_code_point(text)));
}

INSTANTIATE_TEST_SUITE_P(
    UnicodeDigits, DigitRules,
    ::testing::Values(
        DigitRow{"Empty", "", false, -1}, DigitRow{"Ascii", "7", true, 7},
        DigitRow{"AsciiRun", "2024", true, 2}, DigitRow{"ArabicIndic", "\u0663", true, 3},
        DigitRow{"Fullwidth", "\uFF12", true, 2}, DigitRow{"Devanagari", "\u096B", true, 5},
        DigitRow{"MathematicalBold", "\U0001D7D8", true, 0},
        // Numeric type Digit: a digit text, but no decimal value.
        DigitRow{"Superscript", "\u00B2", true, -1}, DigitRow{"Circled", "\u2463", true, -1},
        DigitRow{"Subscript", "\u2081", true, -1},
        DigitRow{"MixedWithSuperscript", "1\u00B2", true, 1},
        // Numeric type Numeric: neither.
        DigitRow{"VulgarFraction", "\u00BD", false, -1},
        DigitRow{"RomanNumeral", "\u2160", false, -1}, DigitRow{"Letter", "a", false, -1},
        DigitRow{"Point", ".", false, -1}, DigitRow{"DigitThenLetter", "1a", false, 1},
        DigitRow{"InvalidByte", "\xFF", false, -1},
        DigitRow{"DigitThenInvalid", "1\xC3", false, 1}),
    row_name<DigitRow>);

TEST(UnicodeDigitsValue, OutOfRangeCodePointsAreNoDigits) {
    EXPECT_EQ(-1, decimal_digit_value(static_cast<char32_t>(-1)));
    EXPECT_EQ(-1, decimal_digit_value(0x110000));
}

}  // namespace
}  // namespace calc
