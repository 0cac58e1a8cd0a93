// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "tools/standard_streams.h"

namespace calc::tools {

// The C runtime opens the standard streams in text mode: it writes CR LF for each line
// feed, drops a carriage return before a line feed on input and ends input at a 0x1A byte.
// The descriptors' mode also governs the C++ streams, which read and write through them.
void use_binary_standard_streams() noexcept {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
}

}  // namespace calc::tools
