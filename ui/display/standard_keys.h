// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QKeySequence>
#include <span>

class QKeyEvent;

namespace calc {

/// Tells which of a few standard keys a key press is, as QKeyEvent::matches does, from
/// the platform's bindings looked up once. QKeyEvent::matches builds the list of a
/// standard key's bindings anew at each call; asked for every binding of the display at
/// every key, that was most of a digit's time from the key to the screen.
class StandardKeys {
  public:
    /// Looks the bindings up; needs the application to exist.
    explicit StandardKeys(std::span<const QKeySequence::StandardKey> keys);

    /// The position in the list given to the constructor of the first key that the press
    /// is, or -1 when it is none of them.
    int find(const QKeyEvent& event) const;

  private:
    QHash<int, int> positions;
};

}  // namespace calc
