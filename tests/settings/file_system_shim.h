// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

namespace calc::settings::test {

/// Calls at which a process can be stopped as a kill or a pause would find it. Every other
/// call goes to the system unchanged.
enum class Call {
    Write,            // write(), before it writes
    CreateExclusive,  // openat() with O_CREAT | O_EXCL, after it created the file
};

/// Sends `signal` to this process at the `count`-th of the calls `call` from now on (a
/// fork's child counts its own): SIGKILL for a process killed there, SIGSTOP for one
/// paused there. Meant for a forked child.
/// @param call the call
/// @param count which one, from 1
/// @param signal the signal
void signal_at(Call call, int count, int signal);

}  // namespace calc::settings::test
