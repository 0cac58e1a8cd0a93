// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

namespace calc {

/// Loads the toolkit's window-system plugin before the toolkit looks for it, so that a
/// missing or broken plugin is one start-up failure, reported once by the program.
///
/// One implementation per system. On Windows, Qt shows a message box of its own when no
/// platform plugin loads and then ends with a fatal message, which the program reports in
/// a second box; so the plugin beside the program (platforms/qwindows.dll) is loaded here
/// first, and stays loaded for Qt. Elsewhere Qt's fatal message is the only report, and
/// this does nothing.
/// @throws StartupError when the plugin cannot be loaded, with the system's reason
void load_window_system_plugin();

}  // namespace calc
