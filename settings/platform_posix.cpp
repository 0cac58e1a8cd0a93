// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <vector>

#include "settings/platform.h"
#include "settings/settings.h"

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

// Removes the file this process just created, but only while the path still names it:
// whatever another process may have put there meanwhile is left alone.
void remove_own_file(const fs::path& file, const struct stat& own) {
    struct stat now {};
    if (::lstat(file.c_str(), &now) == 0 && now.st_dev == own.st_dev && now.st_ino == own.st_ino) {
        ::unlink(file.c_str());
    }
}

}  // namespace

std::string_view line_end() noexcept { return "\n"; }

fs::path folder_location(const fs::path& /*base_dir*/) {
    return home_directory() / ".config" / "quorvane";
}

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

std::optional<std::string> read_regular_file(const fs::path& file, std::size_t limit) {
    // No waiting for a writer on a pipe, no terminal taken as the controlling one.
    const Descriptor in(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat st {};
    if (in.get() < 0 || ::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 ||
        static_cast<unsigned long long>(st.st_size) > limit) {
        return std::nullopt;
    }
    // The size may change while the file is read, so the read stops one byte past the limit
    // whatever fstat said. One spare byte lets the usual case end after one read that fills
    // the file and one that reports its end.
    std::string bytes(static_cast<std::size_t>(st.st_size) + 1, '\0');
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (used > limit) return std::nullopt;
            bytes.resize(std::min(bytes.size() * 2, limit + 1));
        }
        const ssize_t n = ::read(in.get(), bytes.data() + used, bytes.size() - used);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        used += static_cast<std::size_t>(n);
    }
    if (used > limit) return std::nullopt;
    bytes.resize(used);
    return bytes;
}

std::error_code write_new_file(const fs::path& file, std::string_view bytes) {
    Descriptor out(
        ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (out.get() < 0) return last_error();
    struct stat own {};
    const bool known = ::fstat(out.get(), &own) == 0;
    std::error_code error = write_all(out.get(), bytes);
    const std::error_code closed = out.close();
    if (!error) error = closed;
    if (error && known) remove_own_file(file, own);
    return error;
}

std::error_code place_file(const fs::path& from, const fs::path& to) {
    // link() never replaces an entry, a dangling link included, and makes the whole file
    // appear under the new name at once.
    if (::link(from.c_str(), to.c_str()) == 0) return {};
    switch (const int error = errno) {
        case EEXIST:
            return std::make_error_code(std::errc::file_exists);
        case EPERM:  // how Linux reports a file system without hard links (FAT, some FUSE)
        case EOPNOTSUPP:
#if ENOTSUP != EOPNOTSUPP
        case ENOTSUP:
#endif
        case ENOSYS:
            return std::make_error_code(std::errc::operation_not_supported);
        default:
            return {error, std::generic_category()};
    }
}

unsigned long long process_id() noexcept { return static_cast<unsigned long long>(::getpid()); }

bool process_alive(unsigned long long id) noexcept {
    if (id == 0 || id > static_cast<unsigned long long>(std::numeric_limits<pid_t>::max())) {
        return false;
    }
    // EPERM: the process exists but belongs to someone else.
    return ::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
}

}  // namespace calc::settings::platform
