// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include "text/utf8.h"

namespace calc {

/// The value 0-9 of a Unicode decimal digit (general category Nd), else -1, also for
/// INVALID_CODE_POINT and values past MAX_CODE_POINT.
int decimal_digit_value(char32_t c) noexcept;

/// Whether every code point of the non-empty text has Numeric_Type Decimal or Digit
/// (so superscript "²" and circled "④" count, fractions and letters do not); false for
/// empty text. An invalid UTF-8 byte is no digit.
bool is_digit_text(std::string_view text) noexcept;

}  // namespace calc
