// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "settings/startup_error.h"
#include "ui/base_dir.h"

#ifndef CALC_FILES_FROM_BIN
#error "CALC_FILES_FROM_BIN (the program's files relative to its executable's folder) is unset"
#endif

namespace calc {

std::filesystem::path executable_path() {
    // readlink neither terminates the text nor tells its full length: a result that fills
    // the buffer may be cut, so the buffer grows until the target fits with room to spare.
    std::string target(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", target.data(), target.size());
        if (length < 0) {
            throw StartupError(std::string("Cannot find the program's own location: "
                                           "/proc/self/exe: ") +
                               std::strerror(errno));
        }
        if (static_cast<std::size_t>(length) < target.size()) {
            target.resize(static_cast<std::size_t>(length));
            return std::filesystem::path(std::move(target));
        }
        target.resize(target.size() * 2);
    }
}

std::filesystem::path base_dir() {
    const std::filesystem::path executable = executable_path();
    const std::filesystem::path files =
        (executable.parent_path() / CALC_FILES_FROM_BIN).lexically_normal();
    std::error_code error;
    if (!std::filesystem::is_directory(files, error)) {
        throw StartupError("Cannot find the program's files: " + files.string() +
                           " is not a folder (the program looks for " CALC_FILES_FROM_BIN
                           " from its own folder; was " +
                           executable.string() + " moved without them?)");
    }
    return files;
}

}  // namespace calc
