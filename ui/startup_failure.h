// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace calc {

/// Tells the user why start-up ended, before the program exits with status 1. One
/// implementation per system: on POSIX the line "quorvane-calculator: <message>" on the
/// standard error stream.
/// @param message what failed and why, one or more lines of text
void report_startup_failure(std::string_view message) noexcept;

/// While it lives, a fatal message of the toolkit (Qt ends the program after one, for
/// instance when no window system can be reached) is reported by `report_startup_failure`
/// and the program exits with status 1, instead of aborting. Other messages go on to the
/// handler that was there before. Create at most one at a time.
class FatalMessagesEndStartup {
  public:
    /// Installs the handler.
    FatalMessagesEndStartup();
    /// Puts the previous handler back.
    ~FatalMessagesEndStartup();
    FatalMessagesEndStartup(const FatalMessagesEndStartup&) = delete;
    FatalMessagesEndStartup& operator=(const FatalMessagesEndStartup&) = delete;
};

}  // namespace calc
