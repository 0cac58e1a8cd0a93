// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace calc {

/// Tells the user why start-up ended, before the program exits with status 1: the line
/// "quorvane-calculator: <message>" on the standard error stream, then
/// `show_startup_failure`.
/// @param message what failed and why, one or more lines of text
void report_startup_failure(std::string_view message) noexcept;

/// Shows a start-up failure where a program started from the desktop has no visible
/// standard error. One implementation per system: nothing on POSIX, a message box that
/// waits for the user on Windows, unless the toolkit has shown one of its own during
/// start-up (see `ToolkitBoxWatch`), so that a failure is one box.
/// @param message what failed and why, UTF-8
void show_startup_failure(std::string_view message) noexcept;

/// While it lives, notes whether the toolkit shows a message box of its own on this
/// thread: Qt does on Windows when it finds no platform plugin it can load, before it ends
/// with a fatal message. One implementation per system: on POSIX there is nothing to note.
/// Create at most one at a time, on the thread that starts the toolkit.
class ToolkitBoxWatch {
  public:
    /// Starts noting.
    ToolkitBoxWatch();
    /// Stops noting; what was noted stays.
    ~ToolkitBoxWatch();
    ToolkitBoxWatch(const ToolkitBoxWatch&) = delete;
    ToolkitBoxWatch& operator=(const ToolkitBoxWatch&) = delete;
};

/// The program's own handler of the toolkit's messages during start-up, so that a failed
/// start shows one message on standard error and nothing before it. While it lives:
/// - a fatal message (Qt ends the program after one, for instance when no window system
///   can be reached) is reported by `report_startup_failure` and the program exits with
///   status 1, instead of aborting;
/// - every other message (Qt's warnings, libpng's lines through Qt's image reader, from any
///   thread) is held back. `started` hands the held ones, in order, to the handler that was
///   there before; a start that fails drops them.
///
/// Create at most one at a time, before the toolkit starts.
class StartupMessages {
  public:
    /// Installs the handler.
    StartupMessages();
    /// Puts the previous handler back; messages still held are dropped.
    ~StartupMessages();
    StartupMessages(const StartupMessages&) = delete;
    StartupMessages& operator=(const StartupMessages&) = delete;

    /// Start-up is over and the window shows: the held messages go to the previous handler,
    /// as do all later ones, and a fatal message aborts as Qt's own handling does.
    void started();
};

}  // namespace calc
