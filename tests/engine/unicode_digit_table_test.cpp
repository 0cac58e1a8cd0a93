// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
//
// The engine's generated digit table against the host's ICU, for every code point.
#include <unicode/uchar.h>

#include <gtest/gtest.h>

#include "engine/unicode_digit_table.h"
#include "engine/unicode_digits.h"
#include "text/utf8.h"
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

// Whether the table's Unicode version assigns the code point, given that ICU's does: the
// two versions may differ (Debian 12's ICU knows Unicode 15.0, Debian 13's 16.0).
bool in_table_version(char32_t c) {
    UVersionInfo age{};
    u_charAge(static_cast<UChar32>(c), age);
    const auto& table = unicode_data::UNICODE_VERSION;
    return age[0] < table[0] || (age[0] == table[0] && age[1] <= table[1]);
}

// Every code point that ICU assigns: where the table's version assigns it too, the table
// agrees with ICU; where only a later version does, the table has no digit. Code points
// that only the table's later version assigns cannot be checked against this ICU.
TEST(UnicodeDigitTable, AgreesWithIcuForEveryCodePoint) {
    int disagreements = 0;
    for (char32_t c = 0; c <= MAX_CODE_POINT; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;  // surrogates have no UTF-8 form
        if (u_charType(static_cast<UChar32>(c)) == U_UNASSIGNED) continue;
        const bool known = in_table_version(c);
        const auto icu_type = static_cast<UNumericType>(
            u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE));
        const bool icu_digit = known && (icu_type == U_NT_DECIMAL || icu_type == U_NT_DIGIT);
        const int icu_value = known ? u_charDigitValue(static_cast<UChar32>(c)) : -1;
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
