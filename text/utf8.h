// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>

namespace calc {

inline constexpr char32_t MAX_CODE_POINT = 0x10FFFF;

/// What `next_code_point` returns for an invalid or truncated sequence: -1 as a char32_t,
/// above MAX_CODE_POINT, so no code point equals it.
inline constexpr char32_t INVALID_CODE_POINT = static_cast<char32_t>(-1);

/// Decodes one UTF-8 code point from the front of `text` and advances past it.
/// Overlong forms, surrogates and values past MAX_CODE_POINT are invalid.
/// @return the code point, or INVALID_CODE_POINT for an invalid or truncated sequence (one
///         byte is consumed then).
/// @pre `text` is not empty.
char32_t next_code_point(std::string_view& text) noexcept;

/// Number of code points in UTF-8 text, possibly invalid, as `next_code_point` steps
/// through it (an invalid byte counts as one).
std::size_t code_point_count(std::string_view text) noexcept;

/// Byte length of the last `count` code points of UTF-8 text, possibly invalid, split as
/// `next_code_point` splits it; all of it when shorter, so never more than `text.size()`.
std::size_t tail_bytes(std::string_view text, std::size_t count) noexcept;

}  // namespace calc
