// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>

namespace calc {

/// Decodes one UTF-8 code point from the front of `text` and advances past it.
/// Overlong forms, surrogates and values past U+10FFFF are invalid.
/// @param text the remaining text; its front is consumed.
/// @return the code point, or -1 for an invalid or truncated sequence (one byte is
///         consumed then).
/// @pre `text` is not empty.
char32_t next_code_point(std::string_view& text) noexcept;

/// Number of code points in UTF-8 text (an invalid byte counts as one).
/// @param text UTF-8 text, possibly invalid.
/// @return the count, as `next_code_point` would step through the text.
std::size_t code_point_count(std::string_view text) noexcept;

/// Byte length of the last `count` code points of UTF-8 text (all of it when shorter).
/// @param text UTF-8 text, possibly invalid; code points split as `next_code_point` does.
/// @param count how many code points to take from the end.
/// @return a byte count no larger than `text.size()`.
std::size_t tail_bytes(std::string_view text, std::size_t count) noexcept;

}  // namespace calc
