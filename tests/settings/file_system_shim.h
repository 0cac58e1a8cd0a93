// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

namespace calc::settings::test {

/// The file systems that the Linux tests stand for: an open with O_TMPFILE answers as such
/// a file system does, whatever /tmp is. Every other call goes to the system.
enum class FileSystem {
    Native,          // whatever the folder's file system offers
    NoUnnamedFiles,  // O_TMPFILE: EOPNOTSUPP (NFS, FAT, FUSE on libfuse 2)
};

/// Makes the calls answer as `kind` does, for this process and the children it forks.
/// @param kind the file system to stand for
void simulate_file_system(FileSystem kind);

/// Calls at which a process can be stopped as a kill or a pause would find it.
enum class Call {
    Write,            // write(), before it writes
    CreateExclusive,  // openat() with O_CREAT | O_EXCL, after it created the file
    Link,             // linkat(), before it links
};

/// Sends `signal` to this process at the `count`-th of the calls `call` from now on (a
/// fork's child counts its own): SIGKILL for a process killed there, SIGSTOP for one
/// paused there. Meant for a forked child.
/// @param call the call
/// @param count which one, from 1
/// @param signal the signal
void signal_at(Call call, int count, int signal);

}  // namespace calc::settings::test
