// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

namespace calc::tools {

/// Makes standard input and output carry bytes unchanged, as they do on POSIX systems: no
/// CR LF for a line feed, no lost carriage return, no end of input at a 0x1A byte. One
/// implementation per system: nothing to do on POSIX (standard_streams_posix.cpp), binary
/// mode on Windows, whose C runtime opens them in text mode (standard_streams_windows.cpp).
/// Call it before the first read or write.
void use_binary_standard_streams() noexcept;

}  // namespace calc::tools
