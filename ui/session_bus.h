// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>

namespace calc {

/// Keeps the toolkit away from a session bus that would stop the start. Qt's accessibility
/// bridge and its desktop services connect to the session bus on the main thread and wait
/// for its answers without end; a bus that accepts and never answers would keep the window
/// from ever showing. Call before the toolkit starts, on the one thread there is.
///
/// On Linux: without a bus in the environment, D-Bus autolaunch is turned off (the address
/// "disabled:"), so no bus is started that outlives the program; a bus at a "unix:"
/// address is asked the first line of D-Bus authentication, and one that does not answer
/// within `wait` is turned off the same way for this process, which then shows its window
/// without the accessibility bridge. A bus that answers stays, and so does an address of
/// another transport. Nothing is written. Elsewhere (Windows): nothing, as there is no bus.
/// @param wait how long the bus may take to answer
void avoid_silent_session_bus(std::chrono::milliseconds wait);

}  // namespace calc
