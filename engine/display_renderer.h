// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/observable_text.h"

namespace calc {

class Entry;

/// The text with the digits "0"-"9" and "." replaced by their superscript forms
/// ("⁰¹²³⁴⁵⁶⁷⁸⁹" and "·"); every other character is kept, so the text keeps its number of
/// code points.
std::string to_superscript(std::string_view text);

/// The display text of an entry: its tokens, then a pending "ln", then the number being
/// typed, one after the other. An exponent ("^" followed by an element) is written as that
/// element in superscript without the "^"; a root ("sqrt" after an element and followed by
/// one) takes the element written before it back, writes it in superscript as the degree,
/// then "√" and the element after it. Lengths count code points, so a degree already
/// written in superscript is taken back whole. Any other element is written as it is.
///
/// `numbers` is set to the spans of the elements that are no operators (the numbers, and
/// the mark "ln" of a pending logarithm), in order, each number's sign left out.
std::string render_display(const Entry& entry, std::vector<TextSpan>& numbers);

}  // namespace calc
