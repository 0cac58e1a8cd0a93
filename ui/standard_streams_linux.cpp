// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
//
// Standard input, output and error open before anything else runs. A closed one would be
// the number that the next opened file gets: the X connection, say, then becomes standard
// error, the toolkit's first warning goes into the X protocol, and the start hangs.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Puts /dev/null on each closed standard descriptor. open() takes the lowest free number,
// which is the closed one. Without /dev/null nothing safe is left to do.
void open_standard_streams(int, char**, char**) {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        if (::open("/dev/null", O_RDWR) != fd) ::_exit(1);
    }
}

// The executable's pre-initialisers run before the initialisers of every library it
// loads, and so before any code that might open a file.
[[gnu::section(".preinit_array"), gnu::used]] void (*const open_standard_streams_first)(
    int, char**, char**) = open_standard_streams;

}  // namespace
