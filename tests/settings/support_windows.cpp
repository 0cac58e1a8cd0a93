// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include <random>
#include <stdexcept>

#include "tests/settings/support.h"

namespace calc::settings::test {

Sandbox::Sandbox() {
    // The system has no mkdtemp: a random name, taken only if nothing has it yet.
    std::random_device random;
    for (int attempt = 0; attempt < 100 && root_.empty(); ++attempt) {
        const fs::path candidate =
            fs::temp_directory_path() / ("calc-settings-test-" + std::to_string(random()));
        if (::CreateDirectoryW(candidate.c_str(), nullptr)) root_ = candidate;
    }
    if (root_.empty()) throw std::runtime_error("cannot make a temporary folder");
}

Sandbox::~Sandbox() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

fs::path Sandbox::base_dir() const { return root_ / "program"; }

fs::path Sandbox::expected_folder() const { return base_dir(); }

std::string expected_new_file() { return "[Settings]\r\nwidth = 400\r\n\r\n"; }

unsigned long long own_process_id() { return ::GetCurrentProcessId(); }

unsigned long long dead_process_id() {
    // Far above any id the system hands out.
    return 0xFFFFFFF0u;
}

unsigned long long live_process_id() {
    // Any other process of the session; the system's own ones run throughout.
    const HANDLE all = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (all == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot list the processes");
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    unsigned long long found = 0;
    for (BOOL more = ::Process32FirstW(all, &entry); more && found == 0;
         more = ::Process32NextW(all, &entry)) {
        if (entry.th32ProcessID != 0 && entry.th32ProcessID != ::GetCurrentProcessId()) {
            found = entry.th32ProcessID;
        }
    }
    ::CloseHandle(all);
    if (found == 0) throw std::runtime_error("no other process found");
    return found;
}

}  // namespace calc::settings::test
