// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace calc {

/// Decodes one UTF-8 code point from the front of `text` and advances past it.
/// @return the code point, or -1 for an invalid or truncated sequence (one byte is
///         consumed then).
/// @pre `text` is not empty.
char32_t next_code_point(std::string_view& text) noexcept;

/// Number of code points in UTF-8 text (an invalid byte counts as one).
std::size_t code_point_count(std::string_view text) noexcept;

/// Byte length of the last `count` code points of UTF-8 text (all of it when shorter).
std::size_t tail_bytes(std::string_view text, std::size_t count) noexcept;

/// The value 0-9 of a Unicode decimal digit (general category Nd), else -1.
int decimal_digit_value(char32_t c) noexcept;

/// Whether every code point of the non-empty text has Numeric_Type Decimal or Digit
/// (so superscript "²" and circled "④" count, fractions and letters do not).
bool is_digit_text(std::string_view text) noexcept;

}  // namespace calc
