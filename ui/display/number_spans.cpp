// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "ui/display/number_spans.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace calc {

// Turns a display text into ascending spans of UTF-16 units and answers where word moves and
// double clicks land among them. The spans come either from the engine's UTF-8 byte offsets or
// from Qt's word boundaries; the three lookups below then scan them in order and rely on their
// being ascending and apart.
Spans utf16_spans(std::string_view utf8, const std::vector<TextSpan>& spans) {
    Spans out;
    out.reserve(spans.size());
    std::size_t byte = 0;
    int unit = 0;
    // One pass over the text: each character counts at its first byte, two units for the
    // four-byte ones that UTF-16 writes as a surrogate pair.
    const auto unit_at = [&](std::size_t to) {
        // The byte and unit counts carry over between calls, so offsets must not decrease; one
        // past the text counts as its end.
        for (to = std::min(to, utf8.size()); byte < to; ++byte) {
            const auto b = static_cast<unsigned char>(utf8[byte]);
            if ((b & 0xC0) != 0x80) unit += b >= 0xF0 ? 2 : 1;
        }
        return unit;
    };
    for (const TextSpan& span : spans) {
        const int begin = unit_at(span.begin);
        out.push_back({begin, unit_at(span.end)});
    }
    return out;
}

Spans word_spans(const QString& text) {
    Spans out;
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, text);
    int begin = -1;
    for (qsizetype at = words.position(); at >= 0; at = words.toNextBoundary()) {
        const QTextBoundaryFinder::BoundaryReasons reasons = words.boundaryReasons();
        // An end is handled before a start, because one boundary can be both, and the new start
        // would otherwise overwrite the open word's.
        if (begin >= 0 && reasons.testFlag(QTextBoundaryFinder::EndOfItem)) {
            out.push_back({begin, static_cast<int>(at)});
            begin = -1;
        }
        if (reasons.testFlag(QTextBoundaryFinder::StartOfItem)) begin = static_cast<int>(at);
    }
    return out;
}

int next_span_end(const Spans& spans, int position, int size) {
    // Strictly greater, so a position already at an end moves on: with spans 0-3 and 5-8, 3 gives
    // 8.
    const auto found =
        std::ranges::find_if(spans, [position](const Span& span) { return span.end > position; });
    return found == spans.end() ? size : found->end;
}

int previous_span_start(const Spans& spans, int position) {
    const auto found = std::find_if(spans.rbegin(), spans.rend(), [position](const Span& span) {
        return span.begin < position;
    });
    return found == spans.rend() ? 0 : found->begin;
}

Span span_at(const Spans& spans, int character, int size) {
    // Narrowed to the gap around the character: with spans 0-3 and 5-8, character 4 gives 3-5.
    Span between{0, size};
    for (const Span& span : spans) {
        if (span.end <= character) {
            between.begin = span.end;
        } else if (span.begin <= character) {
            return span;
        } else {
            between.end = span.begin;
            break;
        }
    }
    return between;
}

}  // namespace calc
