// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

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

}  // namespace calc::settings::test
