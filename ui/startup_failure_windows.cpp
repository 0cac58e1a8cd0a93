// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include <windows.h>

#include <string>

#include "ui/startup_failure.h"

namespace calc {

void show_startup_failure(std::string_view message) noexcept {
    // A program started from Explorer has no visible standard error: the message also goes
    // to a message box, titled as the window would have been, which waits for the user.
    try {
        const int bytes = static_cast<int>(message.size());
        const int units = MultiByteToWideChar(CP_UTF8, 0, message.data(), bytes, nullptr, 0);
        std::wstring text(static_cast<std::size_t>(units), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, message.data(), bytes, text.data(), units);
        MessageBoxW(nullptr, text.c_str(), L"Calculator",
                    MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
    } catch (...) {
        // Out of memory for the text: standard error has the message already.
    }
}

}  // namespace calc
