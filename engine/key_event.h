// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace calc {

/// A key press as the engine sees it, free of any toolkit.
struct KeyEvent {
    /// The X11 keysym name, such as "Return", "BackSpace", "KP_Enter" or "7".
    std::string keysym;
    /// The typed text in UTF-8; empty for keys that type nothing.
    std::string text;
};

}  // namespace calc
