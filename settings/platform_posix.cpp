// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "settings/platform.h"

namespace calc::settings::platform {
namespace {

namespace fs = std::filesystem;

std::error_code last_error() { return {errno, std::generic_category()}; }

// Closes the descriptor on every path out.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now, reporting the error that a deferred write may only show here.
    std::error_code close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? std::error_code() : last_error();
    }

  private:
    int fd_;
};

std::error_code write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return last_error();
        if (n == 0) return std::make_error_code(std::errc::io_error);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    // The file must be whole on the disk before any name points to it.
    if (::fsync(fd) != 0 && errno != EINVAL) return last_error();
    return {};
}

// Removes the temporary file this process created, but only while its name still holds
// that very file: whatever else stands there is left alone.
void remove_own_file(const fs::path& file, const struct stat& own) {
    struct stat now {};
    if (::lstat(file.c_str(), &now) == 0 && now.st_dev == own.st_dev && now.st_ino == own.st_ino) {
        ::unlink(file.c_str());
    }
}

std::error_code exists_or(int error) {
    if (error == EEXIST) return std::make_error_code(std::errc::file_exists);
    return {error, std::generic_category()};
}

// Puts the complete file `from` at `to` without replacing an entry there. link() makes the
// whole file appear at once and never replaces anything, a dangling link included; file
// systems without hard links (FAT, some FUSE ones) get a rename that refuses to replace.
// After a link `from` still names the file; after a rename it is gone.
std::error_code place_file(const fs::path& from, const fs::path& to) {
    if (::link(from.c_str(), to.c_str()) == 0) return {};
    const int error = errno;
    if (error != EPERM && error != EOPNOTSUPP && error != ENOTSUP && error != ENOSYS) {
        return exists_or(error);
    }
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
    return exists_or(errno);
#else
    return exists_or(error);
#endif
}

#ifdef O_TMPFILE
// Links the unnamed file open at `fd` at `to`. /proc/self/fd names it for any process;
// AT_EMPTY_PATH, which needs no /proc, needs a privilege most processes lack.
std::error_code link_unnamed(int fd, const fs::path& to) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0) return {};
    const int error = errno;
    if (error == ENOENT && ::linkat(fd, "", AT_FDCWD, to.c_str(), AT_EMPTY_PATH) == 0) return {};
    return exists_or(error);
}
#endif

}  // namespace

std::string_view line_end() noexcept { return "\n"; }

bool settings_beside_program() noexcept { return false; }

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

std::error_code read_regular_file(const fs::path& file, std::size_t limit, std::string& bytes) {
    bytes.clear();
    // No waiting for a writer on a pipe, no terminal taken as the controlling one.
    const Descriptor in(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat st {};
    if (in.get() < 0 || ::fstat(in.get(), &st) != 0) return last_error();
    if (!S_ISREG(st.st_mode)) return std::make_error_code(std::errc::invalid_argument);
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > limit) {
        return std::make_error_code(std::errc::file_too_large);
    }
    // The size may change while the file is read, so the read stops one byte past the limit
    // whatever fstat said. One spare byte lets the usual case end after one read that fills
    // the file and one that reports its end.
    std::string buffer(static_cast<std::size_t>(st.st_size) + 1, '\0');
    std::size_t used = 0;
    for (;;) {
        if (used == buffer.size()) {
            if (used > limit) return std::make_error_code(std::errc::file_too_large);
            buffer.resize(std::min(buffer.size() * 2, limit + 1));
        }
        const ssize_t n = ::read(in.get(), buffer.data() + used, buffer.size() - used);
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

std::error_code create_whole_file(const fs::path& file, std::string_view bytes) {
#ifdef O_TMPFILE
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    Descriptor out(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (out.get() < 0) {
        // The file system has no unnamed files (EOPNOTSUPP), or the kernel does not know
        // them (EISDIR, EINVAL).
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
            return create_through_temporary(file, bytes);
        }
        return last_error();
    }
    if (const std::error_code written = write_all(out.get(), bytes)) return written;
    // Until it is linked the file has no name; closing the descriptor on any path out
    // frees it, so nothing is left behind.
    return link_unnamed(out.get(), file);
#else
    return create_through_temporary(file, bytes);
#endif
}

std::error_code create_through_temporary(const fs::path& file, std::string_view bytes) {
    // A taken name is another file, never one of ours: a fresh name is tried, a few times.
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::uint64_t random = 0;
        if (::getentropy(&random, sizeof random) != 0) return last_error();
        const fs::path temporary = temporary_beside(file, random);
        Descriptor out(::open(temporary.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (out.get() < 0 && errno == EEXIST) continue;
        struct stat own {};
        if (out.get() < 0 || ::fstat(out.get(), &own) != 0) return last_error();
        std::error_code error = write_all(out.get(), bytes);
        const std::error_code closed = out.close();
        if (!error) error = closed;
        if (!error) error = place_file(temporary, file);
        remove_own_file(temporary, own);
        return error;
    }
    return std::make_error_code(std::errc::resource_unavailable_try_again);
}

}  // namespace calc::settings::platform
