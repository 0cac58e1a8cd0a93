// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <QElapsedTimer>
#include <QFont>
#include <QPixmap>
#include <QPointF>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "ui/display/line_view.h"
#include "ui/display/number_spans.h"

class QStyleOptionFrame;

namespace calc {

class ObservableText;

/// The calculator's display: a read-only, right-aligned line that shows the engine's text
/// variable whole, however long it grows, while it lays out and draws only the part that
/// shows. What the text is comes from the engine with each text: its kind (`TextKind`) and
/// the spans of its numbers.
///
/// It looks like the style's read-only line edit. The user can select its text with the
/// mouse or Ctrl+A and copy it with Ctrl+C (the selection also becomes the X11 primary
/// selection); it has no context menu, so no key and no click opens a menu that
/// would take the keyboard, and it keeps no key from the window. When the text is wider
/// than the field, each edge that hides text fades out under a small arrow in the
/// highlight colour that points to the hidden part; the mouse wheel (vertical or
/// horizontal) scrolls the line, Home and End go to its ends, and a selection dragged
/// beyond an edge keeps growing while the pointer stays there; a text that fits stays
/// where it is, its end at the right edge. Each new text is shown from its end. Ctrl+Left
/// and Ctrl+Right move the cursor by numbers (with Shift they select), and a double click
/// selects the number under the pointer, by the engine's number spans; in a message they go
/// by words. A message is condensed horizontally just enough to fit whole; a result or an
/// entry keeps the field's font. Its accessible name is "Display"; assistive technology
/// reads it as a read-only line edit (`DisplayAccessible`), through which it also reads and
/// moves the cursor and the selection with the members below.
///
/// Positions in the text are boundaries between characters, counted in UTF-16 units from
/// 0 to the text's size. The cursor is the moving end of the selection; it is not drawn.
class DisplayField : public QWidget {
    Q_OBJECT

  public:
    /// Creates an empty field; `font` is that of every text, condensed only for a message.
    DisplayField(const QFont& font, QWidget* parent);

    /// Shows the variable's text now and after each change of it; the variable may outlive
    /// the field.
    void bind(ObservableText& text);

    /// The whole text, also where it is out of sight.
    const QString& text() const { return shown; }

    /// The position nearest to `point`, in widget coordinates, among those in or just beyond
    /// the view.
    int position_at(const QPointF& point) const { return line.boundary_at(point.x()); }

    /// The rectangle of the character after `position`, in widget coordinates, where it would
    /// be drawn also out of sight; empty unless 0 <= position < text().size().
    QRect character_rect(int position) const;

    int cursor_position() const { return cursor; }

    /// The selection's first position; the cursor position when nothing is selected.
    int selection_start() const { return std::min(anchor, cursor); }

    /// The position after the selection's last character; the cursor position when
    /// nothing is selected.
    int selection_end() const { return std::max(anchor, cursor); }

    /// Selects from the fixed end `anchor_position` to the moving end `cursor_position`,
    /// each clamped to the text, and scrolls the cursor into view.
    void select(int anchor_position, int cursor_position);

    /// Clears the selection; the cursor stays.
    void deselect();

    /// Scrolls the least needed to show the text from `from` to `to`, its start when it does
    /// not fit.
    void scroll_to(int from, int to);

  signals:
    /// The middle button was released over the field, where the system has a primary
    /// selection (X11): what it holds is to be typed, as X11 programs paste it.
    void selection_paste_requested();

  protected:
    /// Draws the frame, the part of the line that shows, then the fade and the arrow at
    /// each edge that hides text; the whole field, whatever the event's region.
    void paintEvent(QPaintEvent* event) override;
    /// Scrolls the line sideways by a third of its width per step of a vertical or a
    /// horizontal wheel; ignored while the text fits.
    void wheelEvent(QWheelEvent* event) override;
    /// Fits a message anew to the new width.
    void resizeEvent(QResizeEvent* event) override;
    /// Follows a change of font, palette or style.
    void changeEvent(QEvent* event) override;
    /// Selects, copies and moves through the text with the standard keys of a read-only
    /// line edit; ignores every other key, which goes on to the window.
    void keyPressEvent(QKeyEvent* event) override;
    /// Starts a selection with the left button, extends it with Shift, and selects the
    /// whole text on a third click; other buttons do nothing.
    void mousePressEvent(QMouseEvent* event) override;
    /// While the left button is held, extends the selection, and keeps extending it while
    /// the pointer stays beyond the left or right edge.
    void mouseMoveEvent(QMouseEvent* event) override;
    /// Ends a selection drag. Where the system has a primary selection, the left button's
    /// release makes the selection the primary selection and the middle button's emits
    /// selection_paste_requested().
    void mouseReleaseEvent(QMouseEvent* event) override;
    /// Selects the number under the pointer with the left button, or the characters between
    /// two numbers that it stands among; a word of a message.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    /// Width of the fade at an edge that hides text, in widths of the digit "0".
    static constexpr double FADE_DIGITS = 2.0;

    /// Shows a text from its end, with nothing selected. Its kind tells whether it is a
    /// message, condensed first and moved through by words, or moved through by its number
    /// spans. Assistive technology is told of the cursor's move first, then of the text
    /// (`tell_text_change`), a result or a message as the whole line replaced.
    void show_text(const ObservableText& text);
    /// The rectangle in which the text is laid out: the field less its frame and a few
    /// pixels on either side. Text that fits it is shown whole, its end at the right edge.
    QRect text_rect() const;
    QString selected_text() const;
    /// Selects the whole text and shows its end.
    void select_all();
    /// Puts the selected characters on the clipboard, every one of them; nothing happens
    /// when nothing is selected.
    void copy() const;
    /// Moves the cursor to the start of the text and shows it there; `mark` extends the
    /// selection, else it is cleared.
    void home(bool mark);
    /// Moves the cursor to the end of the text and shows it there; `mark` extends the
    /// selection, else it is cleared.
    void end(bool mark);
    /// The style option of a read-only line edit's frame over the whole field.
    QStyleOptionFrame frame_option() const;
    /// The frame and the background as the style draws them, kept until the field's size,
    /// state, palette or style changes: the style's antialiased outline costs more to draw
    /// than all the rest of a repaint.
    const QPixmap& panel(const QStyleOptionFrame& option);
    /// The rectangle that clips the text: the field inside its frame, less a pixel.
    QRect clip_rect() const;
    /// Gives the line view the field's areas anew and centres the line in the field.
    void update_areas();
    /// The font for the text shown: the base font, condensed for a message that is too wide.
    QFont fitted_font() const;
    /// Sets `fitted_font()` unless it is already set.
    void fit_font();
    /// Moves the cursor by a number of characters, negative to the left; `mark` extends the
    /// selection, and without it a selection collapses to its end on that side instead.
    void move_cursor(int characters, bool mark);
    /// Moves the cursor to the end of the next number (a word in a message), or to the start
    /// of the one before.
    void move_by_span(bool right, bool mark);
    /// Moves the view by a number of characters, negative to the left.
    void scroll_by(int characters);
    /// Makes the selection the X11 primary selection, where the system has one.
    void offer_primary_selection() const;
    /// Draws the fade and the arrow at an edge that hides text.
    void paint_marker(QPainter& painter, const QRect& clip, bool left) const;
    /// One step of a selection drag beyond an edge: moves the selection's end by
    /// `drag_step` characters, more the longer the drag is held.
    void drag_on();

    QFont font_base;
    QString shown;
    bool message = false;
    Spans spans;
    LineView line;
    // The top of the line, in widget coordinates.
    int line_top = 0;
    int anchor = 0;
    int cursor = 0;
    // Wheel rotation not yet turned into a step, in eighths of a degree.
    int wheel_rest = 0;
    // While a selection is dragged beyond an edge: characters per tick, negative to the left.
    int drag_step = 0;
    // Ticks since the drag went beyond the edge.
    int drag_ticks = 0;
    QTimer drag_timer;
    // Since the last double click, and where it was: a click soon after, close by, is the
    // third.
    QElapsedTimer since_double_click;
    QPointF double_click_at;
    // What `panel` drew, and for which state of the field.
    QPixmap panel_image;
    QSize panel_size;
    QStyle::State panel_state;
};

}  // namespace calc
