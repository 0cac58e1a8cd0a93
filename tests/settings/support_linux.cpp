// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include <unistd.h>

#include <cstdlib>

#include "tests/settings/support.h"

namespace calc::settings::test {

Sandbox::Sandbox() {
    // mkdtemp overwrites the six X's in place, so the string must be writable and afterwards holds
    // the folder's real name.
    std::string pattern = (fs::temp_directory_path() / "calc-settings-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    if (const char* home = std::getenv("HOME")) {
        // Tells an unset HOME from an empty one, so that the destructor restores the right state.
        had_home_ = true;
        saved_home_ = home;
    }
    ::setenv("HOME", root_.c_str(), 1);
}

Sandbox::~Sandbox() {
    if (had_home_) {
        ::setenv("HOME", saved_home_.c_str(), 1);
    } else {
        ::unsetenv("HOME");
    }
    // With an error code, a failed removal does not throw out of the destructor, which would end
    // the test program.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

fs::path Sandbox::base_dir() const { return root_ / "program"; }

fs::path Sandbox::expected_folder() const { return root_ / ".config" / "quorvane"; }

std::string expected_new_file() { return "[Settings]\nwidth = 400\n\n"; }

}  // namespace calc::settings::test
