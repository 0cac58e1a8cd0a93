// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "tools/standard_streams.h"

namespace calc::tools {

// POSIX streams carry bytes unchanged already.
void use_binary_standard_streams() noexcept {}

}  // namespace calc::tools
