// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "engine/unicode_digits.h"

#include <algorithm>

#include "engine/unicode_digit_table.h"

namespace calc {
namespace {

// The zero of the decimal run holding c, or nothing.
const char32_t* decimal_zero_of(char32_t c) noexcept {
    const auto& zeros = unicode_data::DECIMAL_ZEROS;
    // Needs the zeros in ascending order: the last one not above c starts the only run that could
    // hold it.
    auto after = std::upper_bound(zeros.begin(), zeros.end(), c);
    if (after == zeros.begin()) return nullptr;
    const char32_t* zero = std::prev(after);
    // The difference cannot wrap, as *zero is at most c: U+0665 less U+0660 gives 5, while U+066A
    // gives 10 and falls outside the run.
    return c - *zero < 10 ? zero : nullptr;
}

bool is_digit_type(char32_t c) noexcept {
    const auto& ranges = unicode_data::DIGIT_RANGES;
    auto after = std::upper_bound(ranges.begin(), ranges.end(), c,
                                  [](char32_t value, const auto& range) { return value < range.first; });
    // A range includes its last code point; begin means c lies below the first range, with nothing
    // to step back to.
    return after != ranges.begin() && c <= std::prev(after)->second;
}

}  // namespace

int decimal_digit_value(char32_t c) noexcept {
    if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
    if (c > MAX_CODE_POINT) return -1;
    const char32_t* zero = decimal_zero_of(c);
    return zero == nullptr ? -1 : static_cast<int>(c - *zero);
}

bool is_digit_text(std::string_view text) noexcept {
    if (text.empty()) return false;
    while (!text.empty()) {
        const char32_t c = next_code_point(text);
        if (c >= U'0' && c <= U'9') continue;
        // ASCII digits have already passed, so other ASCII characters fail without a table search.
        if (c < 0x80 || c > MAX_CODE_POINT) return false;
        if (decimal_zero_of(c) == nullptr && !is_digit_type(c)) return false;
    }
    return true;
}

}  // namespace calc
