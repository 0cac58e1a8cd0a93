// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/settings/support.h"

namespace calc::settings::test {

Sandbox::Sandbox() {
    std::string pattern = (fs::temp_directory_path() / "calc-settings-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    if (const char* home = std::getenv("HOME")) {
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
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

fs::path Sandbox::base_dir() const { return root_ / "program"; }

fs::path Sandbox::expected_folder() const { return root_ / ".config" / "quorvane"; }

std::string expected_new_file() { return "[Settings]\nwidth = 400\n\n"; }

unsigned long long own_process_id() { return static_cast<unsigned long long>(::getpid()); }

unsigned long long dead_process_id() {
    // A child that has ended and been waited for: nothing runs under its id.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return static_cast<unsigned long long>(child);
}

unsigned long long live_process_id() { return static_cast<unsigned long long>(::getppid()); }

}  // namespace calc::settings::test
