// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
//
// The engine's generated digit table against the host's ICU, for every code point.
#include <unicode/uchar.h>

#include <gtest/gtest.h>

#include "engine/unicode_digits.h"
#include <string>

namespace calc {
namespace {

std::string utf8_of(char32_t c) {
    auto byte = [](char32_t bits) { return static_cast<char>(bits); };
    if (c < 0x80) return {byte(c)};
    if (c < 0x800) return {byte(0xC0 | c >> 6), byte(0x80 | (c & 0x3F))};
    if (c < 0x10000) {
        return {byte(0xE0 | c >> 12), byte(0x80 | (c >> 6 & 0x3F)), byte(0x80 | (c & 0x3F))};
    }
    return {byte(0xF0 | c >> 18), byte(0x80 | (c >> 12 & 0x3F)), byte(0x80 | (c >> 6 & 0x3F)),
            byte(0x80 | (c & 0x3F))};
}

TEST(UnicodeDigitTable, AgreesWithIcuForEveryCodePoint) {
    int disagreements = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;  // surrogates have no UTF-8 form
        const auto icu_type = static_cast<UNumericType>(
            u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE));
        const bool icu_digit = icu_type == U_NT_DECIMAL || icu_type == U_NT_DIGIT;
        const int icu_value = u_charDigitValue(static_cast<UChar32>(c));
        if (decimal_digit_value(c) != icu_value || is_digit_text(utf8_of(c)) != icu_digit) {
            if (++disagreements <= 10) {
                ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c) << ": table value "
                              << std::dec << decimal_digit_value(c) << ", ICU " << icu_value;
            }
        }
    }
    EXPECT_EQ(0, disagreements);
}

}  // namespace
}  // namespace calc
