// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "ui/startup_failure.h"

namespace calc {

// Standard error is where a POSIX desktop and terminal show a failed start.
void show_startup_failure(std::string_view) noexcept {}

// Qt shows no boxes here.
ToolkitBoxWatch::ToolkitBoxWatch() = default;
ToolkitBoxWatch::~ToolkitBoxWatch() = default;

}  // namespace calc
