// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <QStringView>
#include <utility>

namespace calc {

/// How a display text splits into spans for word moves and double clicks.
enum class SpanRule {
    /// An entry or a result: the operators separate numbers ("12+34", "2x3", "5!3"), and
    /// so do a change between superscript and baseline digits ("2¹⁰" is 2 and 10) and a
    /// run of letters ("5ln2"); an exponent "e-05" belongs to its number.
    Numbers,
    /// A message: runs of letters and digits, separated by everything else.
    Words,
};

/// Where a move by one number to the right ends: past the operators after a position,
/// then at the end of the number there.
/// @param text the display text
/// @param position a position in UTF-16 units, 0 <= position <= text.size()
/// @param rule how the text splits
/// @return the position, never inside a surrogate pair
int next_span_end(QStringView text, int position, SpanRule rule);

/// Where a move by one number to the left ends: past the operators before a position,
/// then at the start of the number there.
/// @param text the display text
/// @param position a position in UTF-16 units, 0 <= position <= text.size()
/// @param rule how the text splits
/// @return the position, never inside a surrogate pair
int previous_span_start(QStringView text, int position, SpanRule rule);

/// The span that holds a character: its number, or the run of operators it stands in.
/// @param text the display text
/// @param character the character's position, 0 <= character < text.size()
/// @param rule how the text splits
/// @return the span's first position and the position after its last character
std::pair<int, int> span_at(QStringView text, int character, SpanRule rule);

}  // namespace calc
