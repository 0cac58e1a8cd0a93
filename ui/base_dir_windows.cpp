// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include <windows.h>

#include <string>

#include "settings/startup_error.h"
#include "ui/base_dir.h"

namespace calc {

std::filesystem::path executable_path() {
    // GetModuleFileNameW cuts a long name to the buffer and then returns the buffer's size,
    // so the buffer grows until the name fits with room to spare.
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) {
            throw StartupError("Cannot find the program's own location (error " +
                               std::to_string(GetLastError()) + ")");
        }
        if (length < name.size()) {
            name.resize(length);
            return std::filesystem::path(std::move(name));
        }
        name.resize(name.size() * 2);
    }
}

std::filesystem::path base_dir() { return executable_path().parent_path().lexically_normal(); }

}  // namespace calc
