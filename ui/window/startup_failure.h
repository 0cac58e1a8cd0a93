// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

namespace calc {

/// The program's own handler of the toolkit's messages during start-up, so that a failed
/// start shows one message on standard error and nothing before it. While it lives:
/// - a fatal message (Qt ends the program after one, for instance when no window system
///   can be reached) is reported by `platform::report_startup_failure` and the program
///   exits with status 1, instead of aborting;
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
