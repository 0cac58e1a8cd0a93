// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/descriptor_linux.h"
#include "platform/platform.h"
#include "platform/startup_error.h"

#ifndef CALC_FILES_FROM_BIN
#error "CALC_FILES_FROM_BIN (the program's files relative to its executable's folder) is unset"
#endif

namespace calc::platform {
namespace {

namespace fs = std::filesystem;

std::error_code last_error() { return {errno, std::generic_category()}; }

// A file size limit sends SIGXFSZ to a write past it, and the signal's default action ends
// the process on the spot. Ignored, the write fails with EFBIG instead, an error like any
// other. The disposition is the process's, so it is put back at once.
class FileSizeSignalIgnored {
  public:
    FileSizeSignalIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGXFSZ, &ignore, &previous_);
    }
    ~FileSizeSignalIgnored() { ::sigaction(SIGXFSZ, &previous_, nullptr); }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

  private:
    struct sigaction previous_ {};
};

// Writes `bytes` in one call: a write cut short by a size limit or a full disk is a failure.
std::error_code write_once(int fd, std::string_view bytes) {
    ssize_t n = 0;
    while ((n = ::write(fd, bytes.data(), bytes.size())) < 0 && errno == EINTR) {
    }
    if (n < 0) return last_error();
    if (static_cast<std::size_t>(n) != bytes.size()) {
        return std::make_error_code(std::errc::file_too_large);
    }
    return {};
}

bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes `file`, but only while its name still holds the file `own`: whatever else stands
// there by now is left alone.
void remove_if_still(const fs::path& file, const struct stat& own) {
    struct stat now {};
    if (::lstat(file.c_str(), &now) == 0 && same_file(now, own)) ::unlink(file.c_str());
}

std::error_code exists_or(int error) {
    if (error == EEXIST) return std::make_error_code(std::errc::file_exists);
    return {error, std::generic_category()};
}

// Opens the entry `name` of the folder `dir` (AT_FDCWD: the working folder) with `flags`
// only when it is a regular file; anything else is refused with EINVAL without being opened
// at all. The entry is first opened as a bare reference (O_PATH), which runs no open of a
// pipe or a device, and the very file it names is then opened through /proc/self/fd, so a
// name swapped meanwhile changes nothing. Without /proc, the name is opened once more and
// must still hold the same file.
int open_regular(int dir, const char* name, int flags, bool follow, struct stat& st) {
    const Descriptor reference(
        ::openat(dir, name, O_PATH | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW)));
    if (reference.get() < 0 || ::fstat(reference.get(), &st) != 0) return -1;
    if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return -1;
    }
    flags |= O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    const std::string self = "/proc/self/fd/" + std::to_string(reference.get());
    int fd = ::open(self.c_str(), flags);
    if (fd < 0 && errno == ENOENT) fd = ::openat(dir, name, flags | (follow ? 0 : O_NOFOLLOW));
    struct stat opened {};
    if (fd >= 0 && (::fstat(fd, &opened) != 0 || !same_file(opened, st))) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

// Reads the open regular file `fd`, whose size was `size`, never past `limit`.
std::error_code read_open_file(int fd, off_t size, std::size_t limit, std::string& bytes) {
    if (size < 0 || static_cast<unsigned long long>(size) > limit) {
        return std::make_error_code(std::errc::file_too_large);
    }
    // The size may change while the file is read, so the read stops one byte past the limit
    // whatever fstat said. One spare byte lets the usual case end after one read that fills
    // the file and one that reports its end.
    std::string buffer(static_cast<std::size_t>(size) + 1, '\0');
    std::size_t used = 0;
    for (;;) {
        if (used == buffer.size()) {
            if (used > limit) return std::make_error_code(std::errc::file_too_large);
            buffer.resize(std::min(buffer.size() * 2, limit + 1));
        }
        const ssize_t n = ::read(fd, buffer.data() + used, buffer.size() - used);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return last_error();
        }
        used += static_cast<std::size_t>(n);
    }
    if (used > limit) return std::make_error_code(std::errc::file_too_large);
    buffer.resize(used);
    bytes = std::move(buffer);
    return {};
}

// The home directory recorded for the account of the real user id, if any.
std::optional<fs::path> account_home() {
    const long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(hint > 0 ? static_cast<std::size_t>(hint) : 16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    int rc = 0;
    while ((rc = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found)) ==
               ERANGE &&
           buffer.size() < (1u << 20)) {
        buffer.resize(buffer.size() * 2);
    }
    if (rc == 0 && found != nullptr && found->pw_dir != nullptr && *found->pw_dir != '\0') {
        return fs::path(found->pw_dir);
    }
    return std::nullopt;
}

}  // namespace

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
            return fs::path(std::move(target));
        }
        target.resize(target.size() * 2);
    }
}

std::filesystem::path base_dir() {
    const fs::path executable = executable_path();
    const fs::path files = (executable.parent_path() / CALC_FILES_FROM_BIN).lexically_normal();
    std::error_code error;
    if (!fs::is_directory(files, error)) {
        throw StartupError("Cannot find the program's files: " + files.string() +
                           " is not a folder (the program looks for " CALC_FILES_FROM_BIN
                           " from its own folder; was " +
                           executable.string() + " moved without them?)");
    }
    return files;
}

std::filesystem::path settings_folder(const fs::path&) {
    fs::path home;
    if (const char* variable = std::getenv("HOME");
        variable != nullptr && fs::path(variable).is_absolute()) {
        home = variable;
    } else if (std::optional<fs::path> recorded = account_home()) {
        home = std::move(*recorded);
    } else {
        throw StartupError(
            "Cannot find the home directory: HOME is not set to an absolute path and the user "
            "account names none");
    }
    return home / ".config" / "quorvane";
}

std::string_view line_end() noexcept { return "\n"; }

// Linux streams carry bytes unchanged already.
void use_binary_standard_streams() noexcept {}

std::error_code read_regular_file(const fs::path& file, std::size_t limit, std::string& bytes) {
    bytes.clear();
    struct stat st {};
    const Descriptor in(open_regular(AT_FDCWD, file.c_str(), O_RDONLY, true, st));
    if (in.get() < 0) {
        if (errno == EINVAL) return std::make_error_code(std::errc::invalid_argument);
        return last_error();
    }
    return read_open_file(in.get(), st.st_size, limit, bytes);
}

std::error_code create_file_exclusively(const fs::path& file, std::string_view bytes) {
    const FileSizeSignalIgnored no_signal;
    const Descriptor out(
        ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    struct stat own {};
    if (out.get() < 0 || ::fstat(out.get(), &own) != 0) return exists_or(errno);
    const std::error_code error = write_once(out.get(), bytes);
    if (error) remove_if_still(file, own);
    return error;
}

}  // namespace calc::platform
