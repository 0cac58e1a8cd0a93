// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QRect>
#include <QString>
#include <QTextLayout>

class QPainter;
class QPalette;

namespace calc {

/// The part of a one-line text that shows through an area of a widget, laid out and drawn
/// on its own, so that its cost follows the area's width and not the text's length.
///
/// A position in the text is a boundary between two characters, 0 to the text's size in
/// UTF-16 units, never inside a surrogate pair. The view is pinned by one boundary at the
/// area's left or right edge: a new text is pinned by its end at the right edge, so that a
/// longer one shows its end. A text that fits is right-aligned wherever it is pinned, and
/// a pin that would leave part of the area empty while text hides beyond the other edge
/// gives way to the text's other end, as a line edit scrolls. Glyphs show in a clip area a
/// little wider than the text area, to which the caller clips, and only the characters that
/// reach into it are laid out; a text fits when both its ends lie in the text area.
class LineView {
  public:
    /// Creates a view of the empty text, with an empty area; `font` is resolved for the
    /// widget that shows the view.
    explicit LineView(const QFont& font);

    /// Shows a new text, pinned by its end at the right edge.
    void set_text(const QString& text);

    /// Lays the text out in another font, resolved for the widget that shows the view; the
    /// pin stays.
    void set_font(const QFont& font);

    /// Sets the areas in widget coordinates; the pin stays. A text that fits lies in
    /// `text_area`, whose left and right edges pin the view; glyphs show in `clip_area`,
    /// which contains `text_area`.
    void set_areas(const QRect& text_area, const QRect& clip_area);

    /// Pins a boundary, clamped to the text, at the text area's right edge (`at_right`) or
    /// its left one.
    void pin(int boundary, bool at_right);

    /// Pins a boundary, clamped to the text, at the nearer edge when it lies outside the text
    /// area; otherwise leaves the view as it is.
    void keep_in_view(int boundary);

    /// The boundary nearest to `x`, in widget coordinates, among those laid out: a position
    /// beyond the laid-out part gives its first or last boundary, which may lie just out of
    /// sight.
    int boundary_at(qreal x) const;

    /// Where a boundary, clamped to the text, lies in widget coordinates; out of sight, from
    /// the advances of the characters between it and the laid-out part.
    qreal x_of(int boundary) const;

    /// The edges of the clip area beyond which text lies hidden.
    Qt::Edges hidden_edges() const;

    /// Draws the part that shows with its baseline at `baseline`, in widget coordinates, in
    /// the text colour of `palette` (the widget's, in its current colour group), with the
    /// characters from `selection_start` to `selection_end` (equal for none) on the highlight
    /// colour. The painter is on the widget, clipped as the caller wants.
    void draw(QPainter& painter, qreal baseline, int selection_start, int selection_end,
              const QPalette& palette) const;

  private:
    /// A boundary and where it lies.
    struct Reach {
        int boundary;
        qreal x;
    };

    /// The boundary before or after one, stepping over a surrogate pair whole.
    int previous(int boundary) const;
    int next(int boundary) const;
    /// The advance of the character that starts at a boundary, from a cache.
    qreal advance_at(int boundary) const;
    /// Walks from a boundary at x to the left until the clip area's left edge is passed,
    /// then one character further, unless the text starts first.
    Reach reach_left(Reach from) const;
    /// The same to the right, past the clip area's right edge.
    Reach reach_right(Reach from) const;
    /// The pinned boundary and its place, after giving way to the text's other end where
    /// the pin would leave part of the area empty.
    Reach anchor() const;
    /// Lays out the part that shows unless it is laid out already.
    void place() const;

    QString text;
    QFont font;
    QFontMetricsF metrics;
    QRect text_area;
    QRect clip_area;
    int pinned = 0;
    bool pinned_right = true;

    // Advances by code point, for the font in use.
    mutable QHash<char32_t, qreal> advances;
    // The laid-out part: the characters from `first` to `last`, with `first` at `origin`.
    mutable bool placed = false;
    mutable int first = 0;
    mutable int last = 0;
    mutable qreal origin = 0;
    mutable QTextLayout layout;
};

}  // namespace calc
