// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include <windows.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/startup.h"
#include "platform/startup_error.h"

#ifndef CALC_PLATFORM_PLUGIN
#error "CALC_PLATFORM_PLUGIN (Qt's platform plugin beside the program) is unset"
#endif
#ifndef CALC_PRODUCT_NAME
#error "CALC_PRODUCT_NAME (the product's name, the title of the start-up failure box) is unset"
#endif

namespace calc::platform {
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

std::string utf8(std::wstring_view text) {
    const int units = static_cast<int>(text.size());
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), units, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), units, out.data(), bytes, nullptr, nullptr);
    return out;
}

// The system's text for an error code, without its line end.
std::string system_message(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = text != nullptr ? std::wstring(text, length) : std::wstring();
    LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r'))
        message.pop_back();
    if (message.empty()) return "error " + std::to_string(error);
    return utf8(message);
}

// UTF-8 to the system's UTF-16.
std::wstring wide(std::string_view text) {
    const int bytes = static_cast<int>(text.size());
    const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), bytes, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), bytes, out.data(), units);
    return out;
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
    // to a message box, which waits for the user. Its title is the product's name, not the
    // window's title, so that nothing takes the box for the window.
    try {
        MessageBoxW(nullptr, wide(message).c_str(), wide(CALC_PRODUCT_NAME).c_str(),
                    MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
    } catch (...) {
        // Out of memory for the text: standard error has the message already.
    }
}

void check_window_system() {
    std::filesystem::path plugin = executable_path().parent_path() / CALC_PLATFORM_PLUGIN;
    plugin.make_preferred();
    // As Qt does when it loads a plugin: the system shows no box of its own for a file
    // that is missing or no valid program.
    DWORD previous_mode = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previous_mode);
    const HMODULE module = LoadLibraryExW(plugin.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    const DWORD error = GetLastError();
    SetThreadErrorMode(previous_mode, nullptr);
    // The module stays loaded: Qt's own load of the same file finds it.
    if (module == nullptr) {
        throw StartupError("Cannot load the window system's plugin " + utf8(plugin.native()) +
                           ": " + system_message(error));
    }
}

// Qt for Windows is built without D-Bus: there is no bus to wait for.
struct BusGuard::Walk {};
BusGuard::BusGuard(std::chrono::milliseconds) {}
BusGuard::~BusGuard() = default;
void BusGuard::settle() {}

}  // namespace calc::platform
