// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>
#include <string>

namespace calc {

/// A failure that ends start-up before the window appears; the message says what failed and
/// why, fit for the standard error stream.
class StartupError : public std::runtime_error {
  public:
    explicit StartupError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace calc
