// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "ui/display_field.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWheelEvent>
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "engine/observable_text.h"

namespace calc {
namespace {

// QLineEdit lays its text out this many pixels inside its text margins on either side,
// and reports its cursor rectangle starting this many pixels left of the cursor's x.
// Neither is public API; the fade, the arrows and the fitted messages rest on both, and
// the window tests (tests/ui/window_test.cpp) measure those in pixels on every Qt that
// the test command builds with (Debian 12's 6.4 and Debian 13's 6.8).
constexpr int LINE_INNER_MARGIN = 2;
constexpr int CURSOR_RECT_LEAD = 5;

// Kept clear between the frame and the text; 1 pixel lets "Cannot divide by zero" fit
// uncondensed from a width of about 390 pixels up.
constexpr int TEXT_MARGIN = 1;
// No message needs less than 95 % at the smallest width; this only bounds the search.
constexpr int MIN_STRETCH = 50;
constexpr int WHEEL_STEP = 120;
// A selection dragged beyond an edge grows by one character per tick, and by one more for
// each further 20 pixels between the pointer and the edge; held on, it speeds up by that
// much again every 10 ticks, so that even 999! is crossed in a few seconds.
constexpr int DRAG_TICK_MS = 30;
constexpr int DRAG_PIXELS_PER_CHARACTER = 20;
constexpr int DRAG_TICKS_PER_SPEED_UP = 10;

// The width that QLineEdit reserves for a text of a given advance: rounded up, plus the
// cursor.
int width_used(double advance) { return static_cast<int>(std::ceil(advance)) + 1; }

int width_used(const QFont& font, const QString& text) {
    return width_used(QFontMetricsF(font).horizontalAdvance(text));
}

}  // namespace

DisplayField::DisplayField(const QFont& font, QWidget* parent)
    : QLineEdit(parent), font_base(font) {
    setFont(font_base);
    setReadOnly(true);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setTextMargins(TEXT_MARGIN, 0, TEXT_MARGIN, 0);
    // The default of 32,767 characters would cut the entry off, while the engine takes
    // every later digit.
    setMaxLength(std::numeric_limits<int>::max());
    // A context menu grabs the keyboard: keys typed while it is open never reach the
    // engine. Selection and Ctrl+C still copy.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setAccessibleName(QStringLiteral("Display"));
    drag_timer.setInterval(DRAG_TICK_MS);
    connect(&drag_timer, &QTimer::timeout, this, &DisplayField::drag_on);
}

void DisplayField::bind(ObservableText& text) {
    show_text(QString::fromStdString(text.get()));
    text.subscribe([field = QPointer<DisplayField>(this)](const std::string& value) {
        if (field) field->show_text(QString::fromStdString(value));
    });
}

void DisplayField::set_fitted_texts(QStringList texts) {
    fitted_texts = std::move(texts);
    fit_font(text());
}

void DisplayField::show_text(const QString& text) {
    fit_font(text);
    // Assistive technology hears each change as the text inserted and the text removed:
    // a key that adds to the end or takes from it is told as just that part, while any
    // other text (a result, a message, a redrawn entry) replaces the line and is told
    // whole, once.
    const QString shown = QLineEdit::text();
    if (text.size() > shown.size() && text.startsWith(shown)) {
        deselect();
        end(false);
        insert(text.mid(shown.size()));
    } else if (text.size() < shown.size() && shown.startsWith(text)) {
        setSelection(static_cast<int>(text.size()), static_cast<int>(shown.size() - text.size()));
        del();
        end(false);
    } else {
        setText(text);
    }
}

void DisplayField::fit_font(const QString& text) {
    const QFont wanted = font_for(text);
    if (wanted != font()) setFont(wanted);
}

QFont DisplayField::font_for(const QString& text) const {
    if (!fitted_texts.contains(text)) return font_base;
    const int room = text_rect().width();
    const int natural = width_used(font_base, text);
    if (natural <= room) return font_base;
    QFont condensed = font_base;
    // Start from the proportional guess; rounding in the glyph advances can still leave
    // it a pixel too wide.
    int stretch = std::clamp(100 * room / natural, MIN_STRETCH, 100);
    for (; stretch > MIN_STRETCH; --stretch) {
        condensed.setStretch(stretch);
        if (width_used(condensed, text) <= room) break;
    }
    condensed.setStretch(stretch);
    return condensed;
}

QRect DisplayField::clip_rect() const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()
        ->subElementRect(QStyle::SE_LineEditContents, &option, this)
        .marginsRemoved(textMargins());
}

QRect DisplayField::text_rect() const {
    return clip_rect().adjusted(LINE_INNER_MARGIN, 0, -LINE_INNER_MARGIN, 0);
}

Qt::Edges DisplayField::hidden_edges() const {
    // Runs at every repaint: the whole text is measured once, and again only in part while
    // the cursor is away from its end (after scrolling).
    const QString shown = text();
    const QFontMetricsF metrics(font());
    const double width = metrics.horizontalAdvance(shown);
    if (width_used(width) <= text_rect().width()) return {};
    const int cursor = cursorPosition();
    const double before_cursor =
        cursor == shown.size() ? width : metrics.horizontalAdvance(shown.left(cursor));
    // Where the text starts, from the cursor's place in the view and in the text.
    const double origin = cursorRect().left() + CURSOR_RECT_LEAD - before_cursor;
    const QRect clip = clip_rect();
    Qt::Edges edges;
    if (origin < clip.left() - 0.5) edges |= Qt::LeftEdge;
    if (origin + width > clip.right() + 1.5) edges |= Qt::RightEdge;
    return edges;
}

void DisplayField::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    const Qt::Edges edges = hidden_edges();
    if (!edges) return;

    const QRect clip = clip_rect();
    const int fade = static_cast<int>(
        std::lround(QFontMetricsF(font()).horizontalAdvance(QLatin1Char('0')) * FADE_DIGITS));
    const QColor base = palette().color(QPalette::Base);
    QColor clear = base;
    clear.setAlpha(0);
    // The arrow is 40 % as high as the font and points out of the field.
    const double arrow_h = font().pixelSize() * 0.4;
    const double middle_y = clip.top() + clip.height() / 2.0;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto paint_marker = [&](int edge_x, int inner_x) {
        QLinearGradient gradient(edge_x, 0, inner_x, 0);
        gradient.setColorAt(0, base);
        gradient.setColorAt(1, clear);
        const int left = std::min(edge_x, inner_x);
        painter.fillRect(QRect(left, clip.top(), std::abs(inner_x - edge_x), clip.height()),
                         gradient);
        const double tip_x = edge_x + (inner_x > edge_x ? 2.0 : -2.0);
        const double back_x = tip_x + (inner_x > edge_x ? 1.0 : -1.0) * arrow_h * 0.6;
        const QPointF arrow[] = {
            {tip_x, middle_y}, {back_x, middle_y - arrow_h / 2}, {back_x, middle_y + arrow_h / 2}};
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::Highlight));
        painter.drawPolygon(arrow, 3);
    };
    if (edges & Qt::LeftEdge) paint_marker(clip.left(), clip.left() + fade);
    if (edges & Qt::RightEdge) paint_marker(clip.right() + 1, clip.right() + 1 - fade);
}

void DisplayField::wheelEvent(QWheelEvent* event) {
    if (width_used(font(), text()) <= text_rect().width()) {
        event->ignore();
        return;
    }
    // A horizontal wheel reports x; an ordinary wheel reports y. Either way a positive
    // turn goes towards the start of the line.
    const QPoint turn = event->angleDelta();
    wheel_rest += turn.x() != 0 ? turn.x() : turn.y();
    const int steps = wheel_rest / WHEEL_STEP;
    wheel_rest %= WHEEL_STEP;
    if (steps != 0) {
        const double digit = QFontMetricsF(font()).horizontalAdvance(QLatin1Char('0'));
        const int per_step = std::max(1, static_cast<int>(text_rect().width() / digit / 3));
        scroll_by(-steps * per_step);
    }
    event->accept();
}

void DisplayField::scroll_by(int characters) {
    // QLineEdit scrolls only to keep its cursor in view, so the view moves by putting the
    // cursor just beyond the edge it should move past. The view's offset is updated when
    // the line is drawn, so it is drawn at once for the next step to start from.
    const QRect area = text_rect();
    const int y = area.center().y();
    if (characters < 0) {
        const int first = cursorPositionAt(QPoint(area.left(), y));
        setCursorPosition(std::max(0, first + characters));
    } else {
        const int last = cursorPositionAt(QPoint(area.right(), y));
        setCursorPosition(static_cast<int>(std::min<qsizetype>(text().size(), last + characters)));
    }
    repaint();
}

void DisplayField::mouseMoveEvent(QMouseEvent* event) {
    QLineEdit::mouseMoveEvent(event);
    // QLineEdit moves the selection's end only when the pointer moves, and only as far as
    // the pointer is beyond the edge, so a long text would scroll a character per motion.
    const QRect area = text_rect();
    const int x = qRound(event->position().x());
    drag_step = 0;
    if (event->buttons() & Qt::LeftButton) {
        if (x < area.left()) drag_step = -(1 + (area.left() - x) / DRAG_PIXELS_PER_CHARACTER);
        if (x > area.right()) drag_step = 1 + (x - area.right()) / DRAG_PIXELS_PER_CHARACTER;
    }
    if (drag_step == 0) {
        drag_timer.stop();
    } else if (!drag_timer.isActive()) {
        drag_ticks = 0;
        drag_timer.start();
    }
}

void DisplayField::mouseReleaseEvent(QMouseEvent* event) {
    drag_timer.stop();
    drag_step = 0;
    QLineEdit::mouseReleaseEvent(event);
}

void DisplayField::drag_on() {
    const int step = drag_step * (1 + drag_ticks++ / DRAG_TICKS_PER_SPEED_UP);
    if (step < 0) cursorBackward(true, -step);
    if (step > 0) cursorForward(true, step);
}

void DisplayField::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    fit_font(text());
}

}  // namespace calc
