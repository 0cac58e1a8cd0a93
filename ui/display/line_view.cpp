// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "ui/display/line_view.h"

#include <QList>
#include <QPainter>
#include <QPalette>
#include <QTextLine>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace calc {
namespace {

// Positions within this much of an edge count as on it: the pinned boundary lies on a
// whole pixel, the rest are sums of fractional advances.
constexpr qreal EDGE_TOLERANCE = 0.5;

}  // namespace

// Without wrapping, `createLine` in `place` takes the whole slice as one line, and the fixed
// direction keeps its base order left to right. The cache keeps the glyphs shaped in `place` for
// later drawing.
LineView::LineView(const QFont& font) : font(font), metrics(font) {
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
}

// Pins the text's end to the right edge. Layout waits for the next query or drawing, so several
// changes in a row cost one layout.
void LineView::set_text(const QString& new_text) {
    text = new_text;
    pinned = static_cast<int>(text.size());
    pinned_right = true;
    placed = false;
}

void LineView::set_font(const QFont& new_font) {
    if (new_font == font) return;
    font = new_font;
    metrics = QFontMetricsF(font);
    // The advances are keyed by character alone, so those of the old font must go. The pin stays,
    // as it counts characters, not pixels.
    advances.clear();
    placed = false;
}

void LineView::set_areas(const QRect& new_text_area, const QRect& new_clip_area) {
    if (new_text_area == text_area && new_clip_area == clip_area) return;
    text_area = new_text_area;
    clip_area = new_clip_area;
    placed = false;
}

void LineView::pin(int boundary, bool at_right) {
    boundary = std::clamp(boundary, 0, static_cast<int>(text.size()));
    // Inside a surrogate pair, the pair goes whole to the side that shows.
    if (boundary > 0 && boundary < text.size() && text[boundary].isLowSurrogate() &&
        text[boundary - 1].isHighSurrogate()) {
        // With a pair at 4 and 5, boundary 5 becomes 6 when pinned right, where the text before it
        // shows, and 4 when pinned left.
        boundary += at_right ? 1 : -1;
    }
    if (boundary == pinned && at_right == pinned_right) return;
    pinned = boundary;
    pinned_right = at_right;
    placed = false;
}

// Pins only a boundary outside the text area, to the edge it lies beyond; one already inside
// leaves the view unmoved.
void LineView::keep_in_view(int boundary) {
    const qreal x = x_of(boundary);
    if (x < text_area.left() - EDGE_TOLERANCE) pin(boundary, false);
    if (x > text_area.right() + EDGE_TOLERANCE) pin(boundary, true);
}

// Needs `boundary` > 0. A lone surrogate counts as one character, here and in `next`, which needs
// `boundary` below the text's size.
int LineView::previous(int boundary) const {
    if (boundary >= 2 && text[boundary - 1].isLowSurrogate() &&
        text[boundary - 2].isHighSurrogate()) {
        return boundary - 2;
    }
    return boundary - 1;
}

int LineView::next(int boundary) const {
    if (boundary + 1 < text.size() && text[boundary].isHighSurrogate() &&
        text[boundary + 1].isLowSurrogate()) {
        return boundary + 2;
    }
    return boundary + 1;
}

qreal LineView::advance_at(int boundary) const {
    const int length = next(boundary) - boundary;
    const char32_t code = length == 2 ? QChar::surrogateToUcs4(text[boundary], text[boundary + 1])
                                      : text[boundary].unicode();
    const auto known = advances.constFind(code);
    if (known != advances.cend()) return *known;
    const qreal advance = length == 2 ? metrics.horizontalAdvance(text.sliced(boundary, 2))
                                      : metrics.horizontalAdvance(text[boundary]);
    advances.insert(code, advance);
    return advance;
}

// The sums of single characters' advances only choose which characters to lay out; the
// one character more on each side covers what kerning and shaping change in the sums.
LineView::Reach LineView::reach_left(Reach from) const {
    // With the clip's left at 0, a start at x 25 and advances of 10, the loop stops at -5 and the
    // extra character brings it to -15.
    Reach at = from;
    while (at.boundary > 0 && at.x > clip_area.left()) {
        at.boundary = previous(at.boundary);
        at.x -= advance_at(at.boundary);
    }
    if (at.boundary > 0) {
        at.boundary = previous(at.boundary);
        at.x -= advance_at(at.boundary);
    }
    return at;
}

LineView::Reach LineView::reach_right(Reach from) const {
    const auto end = static_cast<int>(text.size());
    // Not `QRect::right()`, which is one pixel less than left plus width.
    const qreal right = clip_area.left() + clip_area.width();
    Reach at = from;
    while (at.boundary < end && at.x < right) {
        at.x += advance_at(at.boundary);
        at.boundary = next(at.boundary);
    }
    if (at.boundary < end) {
        at.x += advance_at(at.boundary);
        at.boundary = next(at.boundary);
    }
    return at;
}

LineView::Reach LineView::anchor() const {
    const auto end = static_cast<int>(text.size());
    const qreal left_x = text_area.left();
    const qreal right_x = text_area.right();
    if (pinned_right) {
        const Reach at{pinned, right_x};
        const Reach start = at.boundary < end ? reach_left(at) : Reach{end, right_x};
        if (start.boundary == 0 && start.x > left_x + EDGE_TOLERANCE) return {0, left_x};
        return at;
    }
    // Pinned at the start too: a text that fits stands at the right edge, whatever end
    // is pinned.
    const Reach at{pinned, left_x};
    const Reach stop = reach_right(at);
    // Ten characters of advance 10, pinned left at 7 with the area from 0 to 99, end at 30. The
    // end then goes to 99 instead, and `place` fills the line leftwards from there.
    if (stop.boundary == end && stop.x < right_x - EDGE_TOLERANCE) return {end, right_x};
    return at;
}

// Every query of geometry comes through here first. Lays out only the slice from `first` to
// `last`, so positions in `layout` are the text's less `first`.
void LineView::place() const {
    if (placed) return;
    const Reach at = anchor();
    first = reach_left(at).boundary;
    last = reach_right(at).boundary;
    layout.setFont(font);
    layout.setText(text.sliced(first, last - first));
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    // A whole pixel, as the pinned edge: glyphs then fall on the same pixels wherever the
    // line is scrolled to.
    origin = std::round(at.x - line.cursorToX(at.boundary - first));
    placed = true;
}

// The answer stays within `first` to `last`, so a point far outside gives an end of the slice, not
// of the text.
int LineView::boundary_at(qreal x) const {
    place();
    return first + layout.lineAt(0).xToCursor(x - origin, QTextLine::CursorBetweenCharacters);
}

// Exact within the slice; beyond it, summed from single advances without a new layout, so the cost
// grows with the distance.
qreal LineView::x_of(int boundary) const {
    place();
    boundary = std::clamp(boundary, 0, static_cast<int>(text.size()));
    const QTextLine line = layout.lineAt(0);
    if (boundary < first) {
        qreal x = origin;
        // Compares with `>` because a step over a surrogate pair can pass a boundary inside it.
        for (int at = first; at > boundary;) {
            at = previous(at);
            x -= advance_at(at);
        }
        return x;
    }
    if (boundary > last) {
        qreal x = origin + line.cursorToX(last - first);
        for (int at = last; at < boundary; at = next(at)) x += advance_at(at);
        return x;
    }
    return origin + line.cursorToX(boundary - first);
}

Qt::Edges LineView::hidden_edges() const {
    place();
    const qreal end_x = origin + layout.lineAt(0).cursorToX(last - first);
    Qt::Edges edges;
    // The slice can start at 0 and still stick out of the clip area, so `first` alone does not
    // decide.
    if (first > 0 || origin < clip_area.left() - EDGE_TOLERANCE) edges |= Qt::LeftEdge;
    if (last < text.size() || end_x > clip_area.left() + clip_area.width() + EDGE_TOLERANCE) {
        edges |= Qt::RightEdge;
    }
    return edges;
}

void LineView::draw(QPainter& painter, qreal baseline, int selection_start, int selection_end,
                    const QPalette& palette) const {
    place();
    QList<QTextLayout::FormatRange> selections;
    // A selection from 10 to 40 in a slice from 20 to 50 becomes start 0, length 20. An empty one,
    // or one wholly outside the slice, adds no range.
    const int from = std::max(selection_start, first);
    const int to = std::min(selection_end, last);
    if (from < to) {
        QTextLayout::FormatRange range;
        range.start = from - first;
        range.length = to - from;
        range.format.setBackground(palette.brush(QPalette::Highlight));
        range.format.setForeground(palette.brush(QPalette::HighlightedText));
        selections.append(range);
    }
    painter.setPen(palette.color(QPalette::Text));
    // The baseline stays where the field's font puts it, whatever font a fallback glyph
    // comes from.
    const qreal top = baseline - std::round(layout.lineAt(0).ascent());
    // Sets no clip: characters laid out beyond the clip area are painted too unless the painter
    // already clips them.
    layout.draw(&painter, QPointF(origin, top), selections);
}

}  // namespace calc
