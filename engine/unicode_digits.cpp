// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "engine/unicode_digits.h"

#include <unicode/uchar.h>

#include <cstdint>

namespace calc {
namespace {

constexpr char32_t MAX_CODE_POINT = 0x10FFFF;

}  // namespace

int decimal_digit_value(char32_t c) noexcept {
    if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
    if (c > MAX_CODE_POINT) return -1;
    // u_charDigitValue answers only for general category Nd, so superscripts and
    // circled digits (numeric type Digit) give -1 here.
    return static_cast<int>(u_charDigitValue(static_cast<UChar32>(c)));
}

bool is_digit_text(std::string_view text) noexcept {
    if (text.empty()) return false;
    while (!text.empty()) {
        const char32_t c = next_code_point(text);
        if (c >= U'0' && c <= U'9') continue;
        if (c < 0x80 || c > MAX_CODE_POINT) return false;
        const auto type = static_cast<UNumericType>(
            u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE));
        if (type != U_NT_DECIMAL && type != U_NT_DIGIT) return false;
    }
    return true;
}

}  // namespace calc
