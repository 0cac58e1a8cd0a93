// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
//
// Defines the C library's open, openat and write in the test executable, which the
// linker then takes before the C library's for the code under test.
// Each does what file_system_shim.h says and otherwise makes the system call itself.
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdarg>

#include "tests/settings/file_system_shim.h"

namespace calc::settings::test {
namespace {

Call signal_call = Call::Write;
int calls_left = 0;  // 0: no signal armed
int armed_signal = 0;

void count(Call call) {
    if (calls_left > 0 && call == signal_call && --calls_left == 0) ::kill(::getpid(), armed_signal);
}

}  // namespace

void signal_at(Call call, int count, int signal) {
    signal_call = call;
    calls_left = count;
    armed_signal = signal;
}

}  // namespace calc::settings::test

using calc::settings::test::Call;

extern "C" int openat(int dir, const char* path, int flags, ...) {
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list rest;
        va_start(rest, flags);
        mode = static_cast<mode_t>(va_arg(rest, int));
        va_end(rest);
    }
    const auto fd = static_cast<int>(::syscall(SYS_openat, dir, path, flags, mode));
    if (fd >= 0 && (flags & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL)) {
        calc::settings::test::count(Call::CreateExclusive);
    }
    return fd;
}

extern "C" int open(const char* path, int flags, ...) {
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list rest;
        va_start(rest, flags);
        mode = static_cast<mode_t>(va_arg(rest, int));
        va_end(rest);
    }
    return openat(AT_FDCWD, path, flags, mode);
}

extern "C" int open64(const char* path, int flags, ...) {
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list rest;
        va_start(rest, flags);
        mode = static_cast<mode_t>(va_arg(rest, int));
        va_end(rest);
    }
    return openat(AT_FDCWD, path, flags, mode);
}

extern "C" ssize_t write(int fd, const void* bytes, size_t size) {
    calc::settings::test::count(Call::Write);
    return ::syscall(SYS_write, fd, bytes, size);
}
