// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "ui/display/standard_keys.h"

#include <QKeyEvent>

namespace calc {
namespace {

// What QKeyEvent::matches compares: the key with its modifiers, but for the keypad and
// group switch modifiers, which make no difference.
constexpr Qt::KeyboardModifiers IGNORED = Qt::KeypadModifier | Qt::GroupSwitchModifier;

}  // namespace

StandardKeys::StandardKeys(std::span<const QKeySequence::StandardKey> keys) {
    // Walked from the end, so that a binding shared by two keys goes to the first of them,
    // as a walk down the list with `matches` finds it.
    int position = static_cast<int>(keys.size());
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
        --position;
        for (const QKeySequence& binding : QKeySequence::keyBindings(*key)) {
            // A binding of several keys in a row never equals one key press.
            if (binding.count() == 1) positions.insert(binding[0].toCombined(), position);
        }
    }
}

int StandardKeys::find(const QKeyEvent& event) const {
    const int pressed = (event.modifiers() & ~IGNORED).toInt() | event.key();
    return positions.value(pressed, -1);
}

}  // namespace calc
