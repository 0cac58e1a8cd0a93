// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace calc {
namespace {

// Checks UTF-8 helpers that count code points, decode them one at a time and measure the byte
// length of a string's tail. Two tables of named rows drive the parameterised tests, row_name
// turning a row's name into the test's suffix, and a separate test follows the view that decoding
// shortens. Ill-formed input appears in all three groups, where a byte that starts no valid
// sequence stands for one code point.
template <typename Row>
std::string row_name(const testing::TestParamInfo<Row>& info) {
    return info.param.name;
}

struct CountRow {
    // GoogleTest builds the test's name from this, so it must be unique within the table and hold
    // no spaces or punctuation.
    std::string name;
    std::string text;
    std::size_t code_points;
};

class CodePointCount : public ::testing::TestWithParam<CountRow> {};

TEST_P(CodePointCount, CountsCodePointsNotBytes) {
    EXPECT_EQ(GetParam().code_points, code_point_count(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Utf8, CodePointCount,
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

TEST(Utf8Decode, InvalidByteConsumesOneByte) {
    std::string_view text = "\xE2\x82\xB2";  // U+20B2 is valid
    EXPECT_EQ(U'\u20B2', next_code_point(text));
    EXPECT_TRUE(text.empty());
    // The literal is split because a hex escape takes every hex digit after it: "\x825" would be
    // one escape, not a byte and a digit.
    text =
        "\xE2\x82"
        "5";
    // Only \xE2 goes, although \x82 could continue it; the rest stays in the view for the next
    // call.
    EXPECT_EQ(INVALID_CODE_POINT, next_code_point(text));
    EXPECT_EQ(
        "\x82"
        "5",
        text);
}

struct TailRow {
    std::string name;
    std::string text;
    // Counted from the end; a count beyond the text's length gives the whole text, as with "ab"
    // and 5, which is 2 bytes.
    std::size_t count;
    std::size_t bytes;
};

class TailBytes : public ::testing::TestWithParam<TailRow> {};

TEST_P(TailBytes, MeasuresLastCodePoints) {
    EXPECT_EQ(GetParam().bytes, tail_bytes(GetParam().text, GetParam().count));
}

INSTANTIATE_TEST_SUITE_P(
    Utf8, TailBytes,
    ::testing::Values(TailRow{"None", "12", 0, 0}, TailRow{"LastSuperscript", "1\u00B2", 1, 2},
                      TailRow{"Whole", "1\u00B2", 2, 3}, TailRow{"MoreThanThere", "ab", 5, 2},
                      TailRow{"Radical", "x\u221A", 1, 3},
                      TailRow{"InvalidLast", "\u00B2\xFF", 1, 1},
                      // The truncated sequence splits into two one-byte code points.
                      TailRow{"TruncatedLast", "a\xE2\x82", 2, 2}),
    row_name<TailRow>);

}  // namespace
}  // namespace calc
