// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include <windows.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "settings/startup_error.h"
#include "ui/base_dir.h"
#include "ui/window_system_plugin.h"

#ifndef CALC_PLATFORM_PLUGIN
#error "CALC_PLATFORM_PLUGIN (Qt's platform plugin beside the program) is unset"
#endif

namespace calc {
namespace {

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

}  // namespace

void load_window_system_plugin() {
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

}  // namespace calc
