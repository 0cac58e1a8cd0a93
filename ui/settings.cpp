// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "ui/settings.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <system_error>
#include <vector>

#include "engine/unicode_digits.h"
#ifdef _WIN32
#include <io.h>
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace calc::settings {
namespace {

namespace fs = std::filesystem;

// The few low-level file calls differ only in spelling between the platforms. Only the POSIX
// side can refuse to open a terminal or block on a pipe, hence its extra read flags.
#ifdef _WIN32
constexpr int READ_FLAGS = _O_RDONLY | _O_BINARY;
constexpr int CREATE_FLAGS = _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY;
constexpr int NEW_FILE_MODE = _S_IREAD | _S_IWRITE;
constexpr std::string_view LINE_END = "\r\n";
int open_path(const fs::path& path, int flags, int mode = 0) {
    return ::_wopen(path.c_str(), flags, mode);
}
using Stat = struct ::_stat64;
int stat_fd(int fd, Stat* st) { return ::_fstat64(fd, st); }
bool is_regular(const Stat& st) { return (st.st_mode & _S_IFMT) == _S_IFREG; }
long long read_fd(int fd, char* data, std::size_t size) {
    return ::_read(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
}
long long write_fd(int fd, const char* data, std::size_t size) {
    return ::_write(fd, data, static_cast<unsigned>(size));
}
int close_fd(int fd) { return ::_close(fd); }
#else
constexpr int READ_FLAGS = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
constexpr int CREATE_FLAGS = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
constexpr mode_t NEW_FILE_MODE = 0666;
constexpr std::string_view LINE_END = "\n";
int open_path(const fs::path& path, int flags, mode_t mode = 0) {
    return ::open(path.c_str(), flags, mode);
}
using Stat = struct ::stat;
int stat_fd(int fd, Stat* st) { return ::fstat(fd, st); }
bool is_regular(const Stat& st) { return S_ISREG(st.st_mode); }
long long read_fd(int fd, char* data, std::size_t size) { return ::read(fd, data, size); }
long long write_fd(int fd, const char* data, std::size_t size) { return ::write(fd, data, size); }
int close_fd(int fd) { return ::close(fd); }
#endif

// Closes the descriptor on every path out of the reader.
class OpenFile {
  public:
    explicit OpenFile(int fd) : fd_(fd) {}
    ~OpenFile() {
        if (fd_ >= 0) close_fd(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

std::string error_text(int error) { return std::generic_category().message(error); }

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string_view trim_left(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    return text;
}

std::string_view trim(std::string_view text) {
    text = trim_left(text);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

std::string ascii_lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_utf8(std::string_view text) {
    while (!text.empty()) {
        if (next_code_point(text) == static_cast<char32_t>(-1)) return false;
    }
    return true;
}

// The name of a section header line (already stripped of leading white space), if it is one.
std::optional<std::string_view> header_name(std::string_view line) {
    if (line.empty() || line.front() != '[') return std::nullopt;
    const std::size_t close = line.rfind(']');
    if (close == std::string_view::npos || close < 2) return std::nullopt;
    return line.substr(1, close - 1);
}

// Reads everything at `file`; an entry that is not a readable regular file reads as empty.
std::string read_entry(const fs::path& file) {
    const OpenFile in(open_path(file, READ_FLAGS));
    Stat st{};
    if (in.get() < 0 || stat_fd(in.get(), &st) != 0 || !is_regular(st)) return {};
    // One spare byte lets the usual case end after one read that fills the file and one
    // that reports its end.
    std::string bytes(static_cast<std::size_t>(st.st_size) + 1, '\0');
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) bytes.resize(bytes.size() * 2);
        const long long n = read_fd(in.get(), bytes.data() + used, bytes.size() - used);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return {};
        }
        used += static_cast<std::size_t>(n);
    }
    bytes.resize(used);
    return bytes;
}

int write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const long long n = write_fd(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

// Removes the file this process just created, but only while the path still names it:
// whatever another process may have put there meanwhile is left alone.
void remove_own_file(const fs::path& file, const Stat& own) {
#ifdef _WIN32
    (void)own;
    ::_wunlink(file.c_str());
#else
    Stat now{};
    if (::lstat(file.c_str(), &now) == 0 && now.st_dev == own.st_dev && now.st_ino == own.st_ino) {
        ::unlink(file.c_str());
    }
#endif
}

// Creates the file with the default contents; false when something already stands there.
// Exclusive creation never follows a link, so a link planted at the path stays unwritten.
bool create_new_file(const fs::path& file) {
    const int fd = open_path(file, CREATE_FLAGS, NEW_FILE_MODE);
    if (fd < 0) {
        const int error = errno;
        if (error == EEXIST) return false;
        throw StartupError("Cannot create the settings file " + file.string() + ": " +
                           error_text(error));
    }
    Stat own{};
    const bool known = stat_fd(fd, &own) == 0;
    int error = write_all(fd, new_file_contents());
    if (close_fd(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        // A half-written file would be read, and kept, at every later start.
        if (known) remove_own_file(file, own);
        throw StartupError("Cannot write the settings file " + file.string() + ": " +
                           error_text(error));
    }
    return true;
}

}  // namespace

std::string new_file_contents() {
    std::string contents;
    for (const std::string_view line :
         {std::string_view("[Settings]"), std::string_view("width = 400"), std::string_view()}) {
        contents.append(line).append(LINE_END);
    }
    return contents;
}

fs::path home_directory() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
#ifndef _WIN32
    const long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(hint > 0 ? static_cast<std::size_t>(hint) : 16384);
    struct ::passwd entry {};
    struct ::passwd* found = nullptr;
    int rc = 0;
    while ((rc = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found)) ==
               ERANGE &&
           buffer.size() < (1u << 20)) {
        buffer.resize(buffer.size() * 2);
    }
    if (rc == 0 && found != nullptr && found->pw_dir != nullptr && *found->pw_dir != '\0') {
        return found->pw_dir;
    }
#endif
    throw StartupError(
        "Cannot find the home directory: HOME is not set and the user account names none");
}

fs::path settings_folder([[maybe_unused]] const fs::path& base_dir) {
#ifdef _WIN32
    const fs::path folder = base_dir;
#else
    const fs::path folder = home_directory() / ".config" / "quorvane";
#endif
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        throw StartupError("Cannot create the settings folder " + folder.string() + ": " +
                           ec.message());
    }
    return folder;
}

std::optional<std::string> ini_value(std::string_view contents, std::string_view section,
                                     std::string_view key) {
    if (!is_utf8(contents)) return std::nullopt;
    const std::string wanted_key = ascii_lower(key);
    std::vector<std::string_view> sections;
    std::vector<std::string> keys;  // of the current section, lower-cased
    bool in_wanted = false;
    std::optional<std::string> value;
    while (!contents.empty()) {
        const std::size_t end = std::min(contents.find_first_of("\r\n"), contents.size());
        const std::string_view line = trim_left(contents.substr(0, end));
        std::size_t next = end + 1;
        if (end + 1 < contents.size() && contents[end] == '\r' && contents[end + 1] == '\n') {
            ++next;
        }
        contents.remove_prefix(std::min(next, contents.size()));

        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        if (const auto name = header_name(line)) {
            if (std::find(sections.begin(), sections.end(), *name) != sections.end()) {
                return std::nullopt;
            }
            sections.push_back(*name);
            keys.clear();
            in_wanted = *name == section;
            continue;
        }
        const std::size_t delimiter = line.find_first_of("=:");
        if (sections.empty() || delimiter == std::string_view::npos) return std::nullopt;
        std::string name = ascii_lower(trim(line.substr(0, delimiter)));
        if (name.empty() || std::find(keys.begin(), keys.end(), name) != keys.end()) {
            return std::nullopt;
        }
        if (in_wanted && name == wanted_key) value = std::string(trim(line.substr(delimiter + 1)));
        keys.push_back(std::move(name));
    }
    return value;
}

std::optional<int> parse_width(std::string_view value, int min_w, int max_w) {
    assert(min_w <= max_w);
    std::string_view digits = trim(value);
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        digits.remove_prefix(1);
    }
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), is_ascii_digit)) {
        return std::nullopt;
    }
    // Only the side of the range matters for a value too long for 64 bits.
    std::int64_t magnitude = 0;
    const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (parsed.ec == std::errc::result_out_of_range) {
        magnitude = std::numeric_limits<std::int64_t>::max();
    }
    const std::int64_t number = negative ? -magnitude : magnitude;
    return static_cast<int>(std::clamp<std::int64_t>(number, min_w, max_w));
}

int load_width(const fs::path& file, int min_w, int max_w) {
    const int default_width = *parse_width(DEFAULT_WIDTH, min_w, max_w);
    std::error_code ec;
    // A dangling link is an entry too: it is read (as empty), never replaced by a new file.
    // Only a plain "not found" leads to creation; any other doubt is settled by the exclusive
    // create, which either reports the entry or fails for a reason worth stopping for.
    const bool exists = fs::symlink_status(file, ec).type() != fs::file_type::not_found;
    if ((!exists || ec) && create_new_file(file)) return default_width;
    const std::optional<std::string> value = ini_value(read_entry(file), "Settings", "width");
    return value ? parse_width(*value, min_w, max_w).value_or(default_width) : default_width;
}

}  // namespace calc::settings
