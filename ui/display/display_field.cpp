// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "ui/display/display_field.h"

#include <QClipboard>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QWheelEvent>
#include <QtMath>
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "engine/observable_text.h"
#include "ui/display/display_accessible.h"
#include "ui/display/number_spans.h"
#include "ui/display/standard_keys.h"

namespace calc {
namespace {

// Kept clear between the frame and the area that clips the text.
constexpr int CLIP_MARGIN = 1;
// Between the clip area's edges and the text area's: a glyph cut by the clip shows there.
// With both, "Cannot divide by zero" fits uncondensed from a width of about 390 pixels up.
constexpr int TEXT_PADDING = 2;
// No message needs less than 95 % at the smallest width; this only bounds the search.
constexpr int MIN_STRETCH = 50;
constexpr int WHEEL_STEP = 120;
// A selection dragged beyond an edge grows by one character per tick, and by one more for
// each further 20 pixels between the pointer and the edge; held on, it speeds up by that
// much again every 10 ticks, so that even 999! is crossed in a few seconds.
constexpr int DRAG_TICK_MS = 30;
constexpr int DRAG_PIXELS_PER_CHARACTER = 20;
constexpr int DRAG_TICKS_PER_SPEED_UP = 10;

// The width a text needs in the text area: rounded up, plus the column of the position
// after its last character.
int width_used(const QFont& font, const QString& text) {
    return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text))) + 1;
}

}  // namespace

DisplayField::DisplayField(const QFont& font, QWidget* parent)
    : QWidget(parent), font_base(font), line(font) {
    // Before anything that tells assistive technology of a change: its first question
    // about the field fixes the interface that answers for it.
    install_display_accessible();
    setFont(font_base);
    setFocusPolicy(Qt::StrongFocus);
    // Input methods compose (a dead key then space gives "^") only for a widget that
    // accepts them; the window hands what they commit to the engine. The field shows no
    // text being composed.
    setAttribute(Qt::WA_InputMethodEnabled);
    setCursor(Qt::IBeamCursor);
    setBackgroundRole(QPalette::Base);
    // A context menu grabs the keyboard: keys typed while it is open never reach the
    // engine. Selection and Ctrl+C still copy.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setAccessibleName(QStringLiteral("Display"));
    drag_timer.setInterval(DRAG_TICK_MS);
    connect(&drag_timer, &QTimer::timeout, this, &DisplayField::drag_on);
    update_areas();
}

void DisplayField::bind(ObservableText& text) {
    show_text(text);
    // The variable calls its listeners itself, so it is alive whenever this runs.
    text.subscribe([field = QPointer<DisplayField>(this), &text](const std::string&) {
        if (field) field->show_text(text);
    });
}

void DisplayField::show_text(const ObservableText& text) {
    const int old_start = selection_start();
    const int old_end = selection_end();
    const int old_cursor = cursor;
    const QString before = std::exchange(shown, QString::fromStdString(text.get()));
    message = text.kind() == TextKind::Message;
    spans = message ? word_spans(shown) : utf16_spans(text.get(), text.numbers());
    fit_font();
    anchor = cursor = static_cast<int>(shown.size());
    line.set_text(shown);
    update();
    // The cursor first, then the text, in the order a line edit reports a new text.
    tell_cursor_change(*this, old_start, old_end, old_cursor);
    tell_text_change(*this, before, text.kind() != TextKind::Entry);
}

void DisplayField::fit_font() {
    const QFont wanted = fitted_font();
    if (wanted != font()) setFont(wanted);
}

QFont DisplayField::fitted_font() const {
    const QString& text = shown;
    if (!message) return font_base;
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

QStyleOptionFrame DisplayField::frame_option() const {
    // What a read-only line edit hands its style, so the field looks like one.
    QStyleOptionFrame option;
    option.initFrom(this);
    option.rect = contentsRect();
    option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken | QStyle::State_ReadOnly;
    option.features = QStyleOptionFrame::None;
    return option;
}

QRect DisplayField::clip_rect() const {
    const QStyleOptionFrame option = frame_option();
    return style()
        ->subElementRect(QStyle::SE_LineEditContents, &option, this)
        .adjusted(CLIP_MARGIN, 0, -CLIP_MARGIN, 0);
}

QRect DisplayField::text_rect() const {
    return clip_rect().adjusted(TEXT_PADDING, 0, -TEXT_PADDING, 0);
}

void DisplayField::update_areas() {
    const QRect clip = clip_rect();
    line.set_areas(clip.adjusted(TEXT_PADDING, 0, -TEXT_PADDING, 0), clip);
    const QFontMetrics metrics = fontMetrics();
    // Centred as a line edit centres its line, the odd pixel below.
    line_top = clip.y() + (clip.height() - metrics.height() + 1) / 2;
}

QRect DisplayField::character_rect(int position) const {
    if (position < 0 || position >= shown.size()) return {};
    // Rounded at both ends alike, so that neighbours tile the line.
    const int left = qRound(line.x_of(position));
    const int right = qRound(line.x_of(position + 1));
    return QRect(left, line_top, right - left, fontMetrics().height());
}

QString DisplayField::selected_text() const {
    return shown.sliced(selection_start(), selection_end() - selection_start());
}

void DisplayField::select(int anchor_position, int cursor_position) {
    const auto size = static_cast<int>(shown.size());
    anchor_position = std::clamp(anchor_position, 0, size);
    cursor_position = std::clamp(cursor_position, 0, size);
    line.keep_in_view(cursor_position);
    update();
    if (anchor_position == anchor && cursor_position == cursor) return;
    const int old_start = selection_start();
    const int old_end = selection_end();
    const int old_cursor = cursor;
    anchor = anchor_position;
    cursor = cursor_position;
    tell_cursor_change(*this, old_start, old_end, old_cursor);
}

void DisplayField::select_all() {
    line.pin(static_cast<int>(shown.size()), true);
    select(0, static_cast<int>(shown.size()));
}

void DisplayField::deselect() { select(cursor, cursor); }

void DisplayField::home(bool mark) {
    line.pin(0, false);
    select(mark ? anchor : 0, 0);
}

void DisplayField::end(bool mark) {
    const auto size = static_cast<int>(shown.size());
    line.pin(size, true);
    select(mark ? anchor : size, size);
}

void DisplayField::move_cursor(int characters, bool mark) {
    if (!mark && anchor != cursor) {
        // Without Shift, an arrow first goes to that end of the selection.
        const int to = characters < 0 ? selection_start() : selection_end();
        select(to, to);
        return;
    }
    const int to = cursor + characters;
    select(mark ? anchor : to, to);
}

void DisplayField::move_by_span(bool right, bool mark) {
    const int to = right ? next_span_end(spans, cursor, static_cast<int>(shown.size()))
                         : previous_span_start(spans, cursor);
    select(mark ? anchor : to, to);
}

void DisplayField::scroll_to(int from, int to) {
    line.keep_in_view(to);
    line.keep_in_view(from);
    update();
}

void DisplayField::copy() const {
    if (anchor != cursor) QGuiApplication::clipboard()->setText(selected_text());
}

void DisplayField::offer_primary_selection() const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (anchor != cursor && clipboard->supportsSelection()) {
        clipboard->setText(selected_text(), QClipboard::Selection);
    }
}

const QPixmap& DisplayField::panel(const QStyleOptionFrame& option) {
    const qreal ratio = devicePixelRatioF();
    if (!panel_image.isNull() && panel_size == size() && panel_state == option.state &&
        panel_image.devicePixelRatio() == ratio) {
        return panel_image;
    }
    panel_image = QPixmap(qCeil(width() * ratio), qCeil(height() * ratio));
    panel_image.setDevicePixelRatio(ratio);
    panel_image.fill(Qt::transparent);
    QPainter painter(&panel_image);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    panel_size = size();
    panel_state = option.state;
    return panel_image;
}

void DisplayField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, panel(frame_option()));
    const QRect clip = clip_rect();
    painter.setClipRect(clip);
    line.draw(painter, line_top + fontMetrics().ascent(), selection_start(), selection_end(),
              palette());
    const Qt::Edges edges = line.hidden_edges();
    if (edges & Qt::LeftEdge) paint_marker(painter, clip, true);
    if (edges & Qt::RightEdge) paint_marker(painter, clip, false);
}

void DisplayField::paint_marker(QPainter& painter, const QRect& clip, bool left) const {
    const int fade = static_cast<int>(
        std::lround(QFontMetricsF(font()).horizontalAdvance(QLatin1Char('0')) * FADE_DIGITS));
    const int edge_x = left ? clip.left() : clip.right() + 1;
    const int inner_x = left ? edge_x + fade : edge_x - fade;
    const QColor base = palette().color(QPalette::Base);
    QColor clear = base;
    clear.setAlpha(0);
    QLinearGradient gradient(edge_x, 0, inner_x, 0);
    gradient.setColorAt(0, base);
    gradient.setColorAt(1, clear);
    painter.fillRect(QRect(std::min(edge_x, inner_x), clip.top(), fade, clip.height()), gradient);

    // The arrow is 40 % as high as the font and points out of the field.
    const double arrow_h = QFontInfo(font()).pixelSize() * 0.4;
    const double middle_y = clip.top() + clip.height() / 2.0;
    const double tip_x = edge_x + (left ? 2.0 : -2.0);
    const double back_x = tip_x + (left ? 1.0 : -1.0) * arrow_h * 0.6;
    const QPointF arrow[] = {
        {tip_x, middle_y}, {back_x, middle_y - arrow_h / 2}, {back_x, middle_y + arrow_h / 2}};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::Highlight));
    painter.drawPolygon(arrow, 3);
    painter.restore();
}

void DisplayField::wheelEvent(QWheelEvent* event) {
    if (!line.hidden_edges()) {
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
    // The first or last position in view moves past the edge by that many characters.
    const QRect area = text_rect();
    if (characters < 0) {
        line.pin(line.boundary_at(area.left()) + characters, false);
    } else {
        line.pin(line.boundary_at(area.right()) + characters, true);
    }
    update();
}

void DisplayField::keyPressEvent(QKeyEvent* event) {
    using Command = void (*)(DisplayField&);
    struct Binding {
        QKeySequence::StandardKey key;
        Command command;
    };
    static constexpr Binding BINDINGS[] = {
        {QKeySequence::SelectAll, [](DisplayField& f) { f.select_all(); }},
        {QKeySequence::Copy, [](DisplayField& f) { f.copy(); }},
        {QKeySequence::MoveToStartOfLine, [](DisplayField& f) { f.home(false); }},
        {QKeySequence::MoveToStartOfDocument, [](DisplayField& f) { f.home(false); }},
        {QKeySequence::SelectStartOfLine, [](DisplayField& f) { f.home(true); }},
        {QKeySequence::SelectStartOfDocument, [](DisplayField& f) { f.home(true); }},
        {QKeySequence::MoveToEndOfLine, [](DisplayField& f) { f.end(false); }},
        {QKeySequence::MoveToEndOfDocument, [](DisplayField& f) { f.end(false); }},
        {QKeySequence::SelectEndOfLine, [](DisplayField& f) { f.end(true); }},
        {QKeySequence::SelectEndOfDocument, [](DisplayField& f) { f.end(true); }},
        {QKeySequence::MoveToPreviousChar, [](DisplayField& f) { f.move_cursor(-1, false); }},
        {QKeySequence::MoveToNextChar, [](DisplayField& f) { f.move_cursor(1, false); }},
        {QKeySequence::SelectPreviousChar, [](DisplayField& f) { f.move_cursor(-1, true); }},
        {QKeySequence::SelectNextChar, [](DisplayField& f) { f.move_cursor(1, true); }},
        {QKeySequence::MoveToPreviousWord, [](DisplayField& f) { f.move_by_span(false, false); }},
        {QKeySequence::MoveToNextWord, [](DisplayField& f) { f.move_by_span(true, false); }},
        {QKeySequence::SelectPreviousWord, [](DisplayField& f) { f.move_by_span(false, true); }},
        {QKeySequence::SelectNextWord, [](DisplayField& f) { f.move_by_span(true, true); }},
    };
    static const StandardKeys KEYS = [] {
        std::array<QKeySequence::StandardKey, std::size(BINDINGS)> keys{};
        std::ranges::transform(BINDINGS, keys.begin(), &Binding::key);
        return StandardKeys(keys);
    }();
    if (const int found = KEYS.find(*event); found >= 0) {
        BINDINGS[found].command(*this);
        offer_primary_selection();
        return;
    }
    // The window has handed the key to the engine already; it goes on unused.
    event->ignore();
}

void DisplayField::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPointF at = event->position();
    const QStyleHints* hints = QGuiApplication::styleHints();
    if (since_double_click.isValid() &&
        !since_double_click.hasExpired(hints->mouseDoubleClickInterval()) &&
        (at - double_click_at).manhattanLength() < hints->startDragDistance()) {
        select_all();
        return;
    }
    const int position = line.boundary_at(at.x());
    select(event->modifiers() & Qt::ShiftModifier ? anchor : position, position);
}

void DisplayField::mouseMoveEvent(QMouseEvent* event) {
    drag_step = 0;
    if (event->buttons() & Qt::LeftButton) {
        const int x = qRound(event->position().x());
        select(anchor, line.boundary_at(x));
        // The selection's end follows the pointer only when it moves, so beyond an edge a
        // timer goes on extending it while the pointer stays.
        const QRect area = text_rect();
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
    if (event->button() == Qt::LeftButton) offer_primary_selection();
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection())
        emit selection_paste_requested();
}

void DisplayField::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    since_double_click.start();
    double_click_at = event->position();
    if (shown.isEmpty()) return;
    // The character under the pointer: after the nearest position, or before it when the
    // pointer is left of it.
    const qreal x = event->position().x();
    int character = line.boundary_at(x);
    if (character == shown.size() || (character > 0 && x < line.x_of(character))) --character;
    const Span span = span_at(spans, character, static_cast<int>(shown.size()));
    select(span.begin, span.end);
}

void DisplayField::drag_on() {
    const int step = drag_step * (1 + drag_ticks++ / DRAG_TICKS_PER_SPEED_UP);
    select(anchor, cursor + step);
}

void DisplayField::resizeEvent(QResizeEvent*) {
    update_areas();
    fit_font();
}

void DisplayField::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) line.set_font(font());
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        panel_image = QPixmap();
    }
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        update_areas();
    }
    QWidget::changeEvent(event);
}

}  // namespace calc
