// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "platform/startup.h"

#include <csignal>
#include <cstdio>

#ifndef CALC_PROGRAM_NAME
#error "CALC_PROGRAM_NAME (the installed program's name) is unset"
#endif

namespace calc::platform {

void report_startup_failure(std::string_view message) noexcept {
    // The line is written in pieces, without allocating where memory may have run out.
    static constexpr std::string_view PREFIX = CALC_PROGRAM_NAME ": ";
#ifdef SIGXFSZ
    // Standard error may be a file that a size limit binds, and the limit's signal would end
    // the process at the write, with the message cut and a status other than 1. Ignored,
    // the write just stops short; the program is on its way out, so it stays ignored.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    std::fwrite(PREFIX.data(), 1, PREFIX.size(), stderr);
    std::fwrite(message.data(), 1, message.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    show_startup_failure(message);
}

}  // namespace calc::platform
