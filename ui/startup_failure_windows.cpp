// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include <windows.h>

#include <string>
#include <string_view>

#include "ui/startup_failure.h"

namespace calc {
namespace {

// Whether the toolkit has shown a message box during start-up, and the hook that notes it.
// The hook is a thread's, so only the start-up thread's windows reach it.
bool toolkit_box_shown = false;
HHOOK box_hook = nullptr;

// Every message box is a dialog window of the class "#32770"; the hook sees each window
// of the thread as it is created.
LRESULT CALLBACK note_boxes(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HCBT_CREATEWND) {
        constexpr std::wstring_view DIALOG_CLASS = L"#32770";
        wchar_t name[8] = {};
        const int length = GetClassNameW(reinterpret_cast<HWND>(wparam), name, 8);
        if (std::wstring_view(name, static_cast<std::size_t>(length)) == DIALOG_CLASS) {
            toolkit_box_shown = true;
        }
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

}  // namespace

ToolkitBoxWatch::ToolkitBoxWatch() {
    box_hook = SetWindowsHookExW(WH_CBT, note_boxes, nullptr, GetCurrentThreadId());
}

ToolkitBoxWatch::~ToolkitBoxWatch() {
    if (box_hook != nullptr) UnhookWindowsHookEx(box_hook);
    box_hook = nullptr;
}

void show_startup_failure(std::string_view message) noexcept {
    // The toolkit's own box has told the user already; a second box would only repeat it.
    if (toolkit_box_shown) return;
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
