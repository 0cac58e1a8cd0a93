// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QLineEdit>
#include <QStringList>
#include <QTimer>

class QMouseEvent;
class QPaintEvent;
class QResizeEvent;
class QWheelEvent;

namespace calc {

class ObservableText;

/// The calculator's display: a read-only, right-aligned line that shows a text variable
/// whole, however long it grows.
///
/// The user can select its text with the mouse or Ctrl+A and copy it with Ctrl+C; it has
/// no context menu, so no key and no click opens a menu that would take the keyboard.
/// When the text is wider than the field, each edge that hides text fades out under a
/// small arrow in the highlight colour that points to the hidden part; the mouse wheel
/// (vertical or horizontal) scrolls the line, Home and End go to its ends, and a
/// selection dragged beyond an edge keeps growing while the pointer stays there. Each new
/// text is shown from its end. Texts named with `set_fitted_texts` are condensed
/// horizontally just enough to fit whole; every other text keeps the field's font. Its
/// accessible name is "Display".
class DisplayField : public QLineEdit {
    Q_OBJECT

  public:
    /// Width of the fade at an edge that hides text, in widths of the digit "0".
    static constexpr double FADE_DIGITS = 2.0;

    /// Creates an empty field.
    /// @param font the font of every text, condensed only for fitted texts
    /// @param parent the widget that holds the field
    DisplayField(const QFont& font, QWidget* parent);

    /// Shows the variable's text now and after each change of it.
    /// @param text the variable shown; may outlive the field
    void bind(ObservableText& text);

    /// Names the texts that are condensed to fit whole when shown (the engine's messages).
    /// @param texts the texts; a text shown that is not among them keeps the field's font
    void set_fitted_texts(QStringList texts);

    /// Shows a text from its end, condensed first when it is a fitted text. A text that
    /// extends the one shown is inserted at the end, and one that the shown text extends
    /// is cut from it, so that assistive technology is told only the part that changed;
    /// any other text replaces the line.
    /// @param text the new text
    void show_text(const QString& text);

    /// The rectangle in which the text is laid out: the field less its frame, its text
    /// margins and the line's own inner margins. Text that fits it is shown whole.
    /// @return the rectangle in widget coordinates
    QRect text_rect() const;

    /// The edges at which the text runs out of sight, as the field was last drawn.
    /// @return Qt::LeftEdge, Qt::RightEdge, both or none
    Qt::Edges hidden_edges() const;

    /// The font of the texts that are not condensed.
    /// @return the font given at construction
    const QFont& base_font() const { return font_base; }

  protected:
    /// Draws the line, then the fade and the arrow at each edge that hides text.
    void paintEvent(QPaintEvent* event) override;
    /// Scrolls the line sideways by a third of its width per wheel step; ignored while the
    /// text fits.
    void wheelEvent(QWheelEvent* event) override;
    /// Fits a fitted text anew to the new width.
    void resizeEvent(QResizeEvent* event) override;
    /// Extends a selection as QLineEdit does, and keeps extending it while the pointer is
    /// held beyond the left or right edge.
    void mouseMoveEvent(QMouseEvent* event) override;
    /// Ends a selection drag.
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    /// The font for a text: the base font, condensed for a fitted text that is too wide.
    QFont font_for(const QString& text) const;
    /// Sets the font for a text (`font_for`) unless it is already set.
    void fit_font(const QString& text);
    /// Moves the view by a number of characters, negative to the left.
    void scroll_by(int characters);
    /// The rectangle that clips the text: text_rect() with the line's inner margins.
    QRect clip_rect() const;
    /// One step of a selection drag beyond an edge: moves the selection's end by
    /// `drag_step` characters, more the longer the drag is held.
    void drag_on();

    QFont font_base;
    QStringList fitted_texts;
    // Wheel rotation not yet turned into a step, in eighths of a degree.
    int wheel_rest = 0;
    // While a selection is dragged beyond an edge: characters per tick, negative to the left.
    int drag_step = 0;
    // Ticks since the drag went beyond the edge.
    int drag_ticks = 0;
    QTimer drag_timer;
};

}  // namespace calc
