// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <QAccessibleWidget>

#include "engine/observable_text.h"

namespace calc {

class DisplayField;

/// What assistive technology sees of the display: a read-only editable-text element, as
/// it sees a read-only line edit, with the accessible text interface over the field's
/// whole text (text, cursor, selection, character extents) and no editable-text interface.
///
/// Offsets are positions in the field's text (DisplayField). Only the field writes its
/// text; the interface can move the cursor, select and scroll, never edit.
class DisplayAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    /// The interface is valid while `field` lives.
    explicit DisplayAccessible(DisplayField* field);

    /// The interface factory that Qt asks for each object, once per class name from the
    /// object's class up: a new interface for a DisplayField asked by its own class name,
    /// nullptr for anything else.
    static QAccessibleInterface* create(const QString& class_name, QObject* object);

    /// The field's text as its value; the other texts as for any widget.
    QString text(QAccessible::Text type) const override;

    /// A widget's state, editable and read-only at once as a read-only line edit's, with
    /// selectable text: screen readers such as Orca speak the changes of editable text only.
    QAccessible::State state() const override;

    /// This object for the text interface, and no editable-text interface; the widget's
    /// interfaces otherwise.
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTextInterface over the field's whole text, as Qt documents it; only what
    // is the field's own is said here. The field has at most one selection (index 0; other
    // indexes change nothing), moving the cursor clears it, a character out of sight has
    // the rectangle where it would be drawn (an offset out of range an empty one), and the
    // text has no attributes.
    /// @cond
    void selection(int index, int* start, int* end) const override;
    int selectionCount() const override;
    void addSelection(int start, int end) override;
    void removeSelection(int index) override;
    void setSelection(int index, int start, int end) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int start, int end) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int start, int end) override;
    QString attributes(int offset, int* start, int* end) const override;
    /// @endcond

  private:
    DisplayField& field() const;
};

/// Makes Qt use DisplayAccessible for every DisplayField; later calls do nothing.
void install_display_accessible();

/// Tells assistive technology, when it listens, how `field`'s text changed from `before` to
/// the text it shows now. An outcome (`outcome` true: a result or a message) replaces the
/// whole line, even when it equals or shortens the text before, so that a screen reader
/// hears it as new text. Otherwise a text that extends the one before is told as the part
/// added, one that the text before extends as the part removed, any other as the whole line
/// replaced; an unchanged text not at all.
void tell_text_change(DisplayField& field, const QString& before, bool outcome);

/// Results of more digits than this are spoken as a summary (`spoken_outcome`). eSpeak NG
/// at its default rate, as Orca uses it, takes 8.4 s for a 15-digit integer, 9.9 s for 16
/// digits and about as long as the summary (8–9 s) in between; past that the number takes
/// longer than its summary, and the summary's length stays the same however long the
/// result grows (999! would take minutes). Every double result has at most 16 integer
/// digits, so only exact integers past 15 digits are summarised.
inline constexpr int LONG_RESULT_DIGITS = 15;

/// What a screen reader is asked to say for an outcome (`text`, of kind `kind`): a message
/// or a short result as it stands; a whole-number result of more than LONG_RESULT_DIGITS
/// digits as its sign, its number of digits with thousands separators, and its leading 12
/// digits: "-2,565 digits, 402387260077 …".
QString spoken_outcome(const QString& text, TextKind kind);

/// Tells assistive technology, when it listens, that `field`'s selection or cursor moved
/// from the selection `old_start` to `old_end` (equal for none) and the cursor `old_cursor`,
/// as a line edit does: the selection when it changed, then the cursor when it moved and
/// nothing is selected.
void tell_cursor_change(DisplayField& field, int old_start, int old_end, int old_cursor);

}  // namespace calc
