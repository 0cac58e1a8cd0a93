// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "ui/session_bus.h"

namespace calc {

// Qt for Windows is built without D-Bus: there is no bus to wait for.
void avoid_silent_session_bus(std::chrono::milliseconds) {}

}  // namespace calc
