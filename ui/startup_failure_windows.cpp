// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include <windows.h>

#include <cstdio>
#include <string>

#include "ui/startup_failure.h"

#ifndef CALC_PROGRAM_NAME
#error "CALC_PROGRAM_NAME (the installed program's name) is unset"
#endif

namespace calc {

void report_startup_failure(std::string_view message) noexcept {
    // Standard error reaches a console or a redirection, where one was given.
    static constexpr std::string_view PREFIX = CALC_PROGRAM_NAME ": ";
    std::fwrite(PREFIX.data(), 1, PREFIX.size(), stderr);
    std::fwrite(message.data(), 1, message.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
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
