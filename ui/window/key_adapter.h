// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <Qt>
#include <string>

#include "engine/key_event.h"

class QKeyEvent;
class QString;

namespace calc {

/// Whether this platform reports a key's X keysym as QKeyEvent::nativeVirtualKey().
/// @return true on X11 (xcb) and Wayland, false elsewhere (offscreen, Windows, macOS)
bool native_key_is_keysym();

/// The X11 keysym name of a key that Qt reports without a native keysym: looked up in the
/// table of named keys (special and keypad keys, the keypad's own when `keypad` says that
/// Qt::KeypadModifier is set) first, else derived from the character on the key (a letter
/// in the case of the typed `text`, lower case when `text` is a control character; `text`
/// serves for nothing else).
/// @return the keysym name, such as "Return", "KP_Enter", "KP_7", "asterisk" or "x";
///         empty for a key without one
std::string keysym_name(Qt::Key key, bool keypad, const std::string& text);

/// The engine's description of a key press.
///
/// The keysym name comes from the native keysym when `native_keysym` says that
/// nativeVirtualKey() holds an X keysym (`native_key_is_keysym`) and the event carries one
/// (nativeVirtualKey() != 0); otherwise from `keysym_name`. The text is the event's text in
/// UTF-8, control characters ("\r", "\b", "\x1b", "\x01") included as Qt reports them.
/// Modifiers are not reported.
KeyEvent to_key_event(const QKeyEvent& event, bool native_keysym);

/// The engine's description of text that an input method commits (a dead key or compose
/// sequence, or several characters at once): a key press without a keysym whose typed text
/// is the whole commit. The keyboard rules then take it as one typed text: "^" stores the
/// power, a text of digits is typed whole, and any other text of several characters
/// ("+-", "12+") is ignored.
/// @param text the committed text, not empty
/// @return an empty keysym name and the text in UTF-8
KeyEvent typed_text_event(const QString& text);

}  // namespace calc
