// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "ui/display/display_accessible.h"

#include <QLocale>
#include <algorithm>

#include "ui/display/display_field.h"

namespace calc {

DisplayAccessible::DisplayAccessible(DisplayField* field)
    : QAccessibleWidget(field, QAccessible::EditableText) {}

QAccessibleInterface* DisplayAccessible::create(const QString& class_name, QObject* object) {
    // Qt asks with each class name from the object's own up: only the first is ours.
    auto* field = qobject_cast<DisplayField*>(object);
    if (field == nullptr ||
        class_name != QLatin1String(DisplayField::staticMetaObject.className())) {
        return nullptr;
    }
    return new DisplayAccessible(field);
}

DisplayField& DisplayAccessible::field() const { return *static_cast<DisplayField*>(widget()); }

QString DisplayAccessible::text(QAccessible::Text type) const {
    if (type == QAccessible::Value) return field().text();
    return QAccessibleWidget::text(type);
}

QAccessible::State DisplayAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    // Editable and read-only together, as Qt's read-only line edit reports itself: screen
    // readers such as Orca speak the changes of editable text only.
    state.editable = true;
    state.readOnly = true;
    state.selectableText = true;
    return state;
}

void* DisplayAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

void DisplayAccessible::selection(int index, int* start, int* end) const {
    *start = 0;
    *end = 0;
    if (index == 0 && selectionCount() == 1) {
        *start = field().selection_start();
        *end = field().selection_end();
    }
}

int DisplayAccessible::selectionCount() const {
    return field().selection_start() < field().selection_end() ? 1 : 0;
}

void DisplayAccessible::addSelection(int start, int end) { setSelection(0, start, end); }

void DisplayAccessible::removeSelection(int index) {
    if (index == 0) field().deselect();
}

void DisplayAccessible::setSelection(int index, int start, int end) {
    if (index == 0) field().select(start, end);
}

int DisplayAccessible::cursorPosition() const { return field().cursor_position(); }

void DisplayAccessible::setCursorPosition(int position) { field().select(position, position); }

QString DisplayAccessible::text(int start, int end) const {
    if (end < start) return {};
    return field().text().mid(start, end - start);
}

int DisplayAccessible::characterCount() const { return static_cast<int>(field().text().size()); }

QRect DisplayAccessible::characterRect(int offset) const {
    const QRect rect = field().character_rect(offset);
    if (rect.isEmpty()) return {};
    return rect.translated(field().mapToGlobal(QPoint(0, 0)));
}

int DisplayAccessible::offsetAtPoint(const QPoint& point) const {
    return field().position_at(field().mapFromGlobal(QPointF(point)));
}

void DisplayAccessible::scrollToSubstring(int start, int end) { field().scroll_to(start, end); }

QString DisplayAccessible::attributes(int, int* start, int* end) const {
    *start = 0;
    *end = characterCount();
    return {};
}

QString spoken_outcome(const QString& text, TextKind kind) {
    constexpr int LEADING_DIGITS = 12;
    const QString sign = text.startsWith(QLatin1Char('-')) ? QStringLiteral("-") : QString();
    const QString digits = text.sliced(sign.size());
    // Only an exact integer grows long: every other result has a fraction or an exponent.
    const bool whole = std::ranges::all_of(digits, [](QChar c) { return c.isDigit(); });
    if (kind != TextKind::Result || !whole || digits.size() <= LONG_RESULT_DIGITS) return text;
    return sign + QLocale(QLocale::English).toString(digits.size()) + QStringLiteral(" digits, ") +
           digits.first(LEADING_DIGITS) + QStringLiteral(" \u2026");
}

void tell_text_change(DisplayField& field, const QString& before, bool outcome) {
    const QString& after = field.text();
    if (!QAccessible::isActive() || (after == before && !outcome)) return;
    // A key that adds to the end or takes from it is heard as just that part; any other
    // text (a result, a message, a redrawn entry) replaces the line and is heard whole,
    // once.
    const auto before_size = static_cast<int>(before.size());
    const auto size = static_cast<int>(after.size());
    if (outcome) {
        // Orca 43 speaks a removal only for the key that removes, and nothing at all for an
        // unchanged text: a result equal to its entry ("12" then Return) or one that only
        // shortens it ("5+0" gives "5") would go unheard.
        QAccessibleTextUpdateEvent event(&field, 0, before, after);
        QAccessible::updateAccessibility(&event);
    } else if (size > before_size && after.startsWith(before)) {
        QAccessibleTextInsertEvent event(&field, before_size, after.sliced(before_size));
        QAccessible::updateAccessibility(&event);
    } else if (size < before_size && before.startsWith(after)) {
        QAccessibleTextRemoveEvent event(&field, size, before.sliced(size));
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextUpdateEvent event(&field, 0, before, after);
        QAccessible::updateAccessibility(&event);
    }
}

void tell_cursor_change(DisplayField& field, int old_start, int old_end, int old_cursor) {
    if (!QAccessible::isActive()) return;
    const int start = field.selection_start();
    const int end = field.selection_end();
    const bool had_selection = old_start < old_end;
    if ((had_selection || start < end) && (start != old_start || end != old_end)) {
        QAccessibleTextSelectionEvent event(&field, start, end);
        event.setCursorPosition(field.cursor_position());
        QAccessible::updateAccessibility(&event);
    }
    // A selection event carries the cursor already; the caret's own event follows a move
    // that leaves nothing selected, as a line edit sends it.
    if (field.cursor_position() != old_cursor && start == end) {
        QAccessibleTextCursorEvent event(&field, field.cursor_position());
        QAccessible::updateAccessibility(&event);
    }
}

void install_display_accessible() {
    static const bool installed = [] {
        QAccessible::installFactory(&DisplayAccessible::create);
        return true;
    }();
    (void)installed;
}

}  // namespace calc
