// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "engine/unicode_digits.h"

#include <gtest/gtest.h>

#include <string>

#include "text/utf8.h"

namespace calc {
namespace {

// Table-driven checks of how digit characters are classified, with each row's name used as its
// test name. One row feeds two functions: `is_digit_text` judges the whole string, while
// `decimal_digit_value` sees only its first code point. The answers can therefore differ, as for
// "1a", which is no digit text but starts with the value 1.
template <typename Row>
std::string row_name(const testing::TestParamInfo<Row>& info) {
    return info.param.name;
}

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
    // An empty text has no first code point to decode, so the -1 in its row is not compared.
    if (row.text.empty()) return;
    std::string_view text = row.text;
    EXPECT_EQ(row.decimal_value, decimal_digit_value(next_code_point(text)));
}

// Superscript two counts as a digit text yet has the decimal value -1, so a true first answer does
// not promise a usable value.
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

// Values past either kind of valid input must give -1, the same answer as for an ordinary letter.
TEST(UnicodeDigitsValue, OutOfRangeCodePointsAreNoDigits) {
    EXPECT_EQ(-1, decimal_digit_value(INVALID_CODE_POINT));
    EXPECT_EQ(-1, decimal_digit_value(MAX_CODE_POINT + 1));
}

}  // namespace
}  // namespace calc
