// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "ui/window/key_adapter.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QString>
#include <array>

#include "ui/window/keysyms.h"

namespace calc {
namespace {

// One row of the lookup in `keysym_name`. A row applies only when both the key and the keypad flag
// match, so the same Qt key can carry two names: Key_Home is "Home" or "KP_Home".
struct NamedKey {
    Qt::Key key;
    bool keypad;
    const char* keysym;
};

// Keys whose names do not follow from a character. The keypad rows matter most: the
// engine tells the keypad's Enter from the main Return key only by name.
constexpr std::array NAMED_KEYS{
    NamedKey{Qt::Key_Return, false, "Return"},
    NamedKey{Qt::Key_Enter, false, "KP_Enter"},
    NamedKey{Qt::Key_Enter, true, "KP_Enter"},
    NamedKey{Qt::Key_Backspace, false, "BackSpace"},
    NamedKey{Qt::Key_Escape, false, "Escape"},
    NamedKey{Qt::Key_Tab, false, "Tab"},
    NamedKey{Qt::Key_Backtab, false, "ISO_Left_Tab"},
    NamedKey{Qt::Key_Delete, false, "Delete"},
    NamedKey{Qt::Key_Insert, false, "Insert"},
    NamedKey{Qt::Key_Home, false, "Home"},
    NamedKey{Qt::Key_End, false, "End"},
    NamedKey{Qt::Key_Left, false, "Left"},
    NamedKey{Qt::Key_Up, false, "Up"},
    NamedKey{Qt::Key_Right, false, "Right"},
    NamedKey{Qt::Key_Down, false, "Down"},
    NamedKey{Qt::Key_PageUp, false, "Prior"},
    NamedKey{Qt::Key_PageDown, false, "Next"},
    NamedKey{Qt::Key_Shift, false, "Shift_L"},
    NamedKey{Qt::Key_Control, false, "Control_L"},
    NamedKey{Qt::Key_Alt, false, "Alt_L"},
    NamedKey{Qt::Key_AltGr, false, "ISO_Level3_Shift"},
    NamedKey{Qt::Key_Meta, false, "Super_L"},
    NamedKey{Qt::Key_CapsLock, false, "Caps_Lock"},
    NamedKey{Qt::Key_NumLock, false, "Num_Lock"},
    NamedKey{Qt::Key_ScrollLock, false, "Scroll_Lock"},
    NamedKey{Qt::Key_Pause, false, "Pause"},
    NamedKey{Qt::Key_Print, false, "Print"},
    NamedKey{Qt::Key_Menu, false, "Menu"},
    NamedKey{Qt::Key_0, true, "KP_0"},
    NamedKey{Qt::Key_1, true, "KP_1"},
    NamedKey{Qt::Key_2, true, "KP_2"},
    NamedKey{Qt::Key_3, true, "KP_3"},
    NamedKey{Qt::Key_4, true, "KP_4"},
    NamedKey{Qt::Key_5, true, "KP_5"},
    NamedKey{Qt::Key_6, true, "KP_6"},
    NamedKey{Qt::Key_7, true, "KP_7"},
    NamedKey{Qt::Key_8, true, "KP_8"},
    NamedKey{Qt::Key_9, true, "KP_9"},
    NamedKey{Qt::Key_Asterisk, true, "KP_Multiply"},
    NamedKey{Qt::Key_Slash, true, "KP_Divide"},
    NamedKey{Qt::Key_Plus, true, "KP_Add"},
    NamedKey{Qt::Key_Minus, true, "KP_Subtract"},
    NamedKey{Qt::Key_Period, true, "KP_Decimal"},
    NamedKey{Qt::Key_Comma, true, "KP_Decimal"},
    NamedKey{Qt::Key_Equal, true, "KP_Equal"},
    NamedKey{Qt::Key_Space, true, "KP_Space"},
    NamedKey{Qt::Key_Tab, true, "KP_Tab"},
    NamedKey{Qt::Key_Home, true, "KP_Home"},
    NamedKey{Qt::Key_End, true, "KP_End"},
    NamedKey{Qt::Key_Left, true, "KP_Left"},
    NamedKey{Qt::Key_Up, true, "KP_Up"},
    NamedKey{Qt::Key_Right, true, "KP_Right"},
    NamedKey{Qt::Key_Down, true, "KP_Down"},
    NamedKey{Qt::Key_PageUp, true, "KP_Prior"},
    NamedKey{Qt::Key_PageDown, true, "KP_Next"},
    NamedKey{Qt::Key_Insert, true, "KP_Insert"},
    NamedKey{Qt::Key_Delete, true, "KP_Delete"},
    NamedKey{Qt::Key_Clear, true, "KP_Begin"},
};

}  // namespace

// The wayland test is on the prefix because Qt has several such platform plugins, "wayland-egl"
// among them. The platform name is known only once the QGuiApplication exists, so an earlier call
// gives false.
bool native_key_is_keysym() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

// The steps run from the most specific to the most general: table, function keys, then the
// character on the key. A keypad key without a row of its own, such as a parenthesis, falls
// through and gets the name of its plain character.
std::string keysym_name(Qt::Key key, bool keypad, const std::string& text) {
    for (const NamedKey& named : NAMED_KEYS) {
        if (named.key == key && named.keypad == keypad) return named.keysym;
    }
    // Function keys have codes above Key_Escape, so this has to come before the range check below,
    // which would give them an empty name. The codes are consecutive: Key_F12 - Key_F1 + 1 is 12,
    // hence "F12".
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35) {
        // Appended rather than "F" + ...: GCC 12 warns falsely about operator+ at -O3
        // (GCC bug 105329).
        std::string name = "F";
        name += std::to_string(key - Qt::Key_F1 + 1);
        return name;
    }
    // Below Qt's special keys a key code is the character on the key, letters in upper
    // case; the typed text tells which case was typed unless it is a control character.
    if (key < Qt::Key_Space || key >= Qt::Key_Escape) return {};
    const auto code = static_cast<char32_t>(key);
    // Lower case is the answer when the text does not help: Ctrl+A arrives as Key_A with the text
    // "\x01", and the result is "a".
    char32_t character = QChar::toLower(code);
    // Counted in code points, since one typed character may take several bytes in UTF-8 or two
    // units in UTF-16.
    const std::u32string typed = QString::fromStdString(text).toStdU32String();
    // Both sides are compared in upper case, so the text can change only the case and never the
    // character: Key_A with "A" gives "A", with "a" gives "a". Empty text, several characters or
    // another character leave the lower case in place.
    if (typed.size() == 1 && QChar::toUpper(typed.front()) == QChar::toUpper(code)) {
        character = typed.front();
    }
    // An unshifted or shifted symbol arrives here unchanged: Key_Asterisk off the keypad has no
    // row, and its character "*" becomes "asterisk".
    return keysym_name_of(keysym_of_character(character));
}

// `native_keysym` is the caller's answer from `native_key_is_keysym`. Passing true on a platform
// whose native codes are not X keysyms would give wrong names.
KeyEvent to_key_event(const QKeyEvent& event, bool native_keysym) {
    std::string text = event.text().toStdString();
    // An X keysym already tells keypad from main keys and upper from lower case, so this path
    // needs neither the modifier nor the text. A native code of 0 means that the event carries
    // none, as with synthesized events, and the name is then worked out from Qt's key.
    std::string keysym = native_keysym && event.nativeVirtualKey() != 0
                             ? keysym_name_of(event.nativeVirtualKey())
                             : keysym_name(static_cast<Qt::Key>(event.key()),
                                           event.modifiers().testFlag(Qt::KeypadModifier), text);
    // `text` may be moved only here, after `keysym_name` has read it.
    return {std::move(keysym), std::move(text)};
}

// No name is derived even for a single character: a committed "^" arrives as an empty keysym with
// the text "^".
KeyEvent typed_text_event(const QString& text) { return {std::string(), text.toStdString()}; }

}  // namespace calc
