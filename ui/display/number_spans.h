// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <string_view>
#include <vector>

#include "engine/observable_text.h"

namespace calc {

/// A part of a text between two positions in UTF-16 units.
struct Span {
    int begin = 0;
    int end = 0;
};

/// The stops of word moves and double clicks in a display text, ascending and apart: the
/// numbers that the engine names, or the words of a message.
using Spans = std::vector<Span>;

/// The engine's number spans, from UTF-8 bytes into UTF-16 units of the same text; `utf8`
/// is that text, valid UTF-8, and the spans are ascending (one pass converts them all).
Spans utf16_spans(std::string_view utf8, const std::vector<TextSpan>& spans);

/// The words of a text, by Qt's word boundaries.
Spans word_spans(const QString& text);

/// Where a move by one number to the right ends: at the end of the number that holds the
/// position or follows it; `size`, the text's length, when none does.
int next_span_end(const Spans& spans, int position, int size);

/// Where a move by one number to the left ends: at the start of the number that holds the
/// position or comes before it; 0 when none does.
int previous_span_start(const Spans& spans, int position);

/// What a double click on the character at `character` (0 <= character < size, the text's
/// length) selects: its number, or the characters between two numbers that it stands among.
Span span_at(const Spans& spans, int character, int size);

}  // namespace calc
