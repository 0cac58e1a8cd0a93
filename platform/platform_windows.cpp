// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "platform/startup_error.h"

namespace calc::platform {
namespace {

namespace fs = std::filesystem;

std::error_code last_error() {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
        return std::make_error_code(std::errc::file_exists);
    }
    return {static_cast<int>(error), std::system_category()};
}

// Closes the handle on every path out.
class Handle {
  public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (valid()) ::CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    // Closes now, reporting the error that a deferred write may only show here.
    std::error_code close() {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return ::CloseHandle(handle) ? std::error_code() : last_error();
    }

  private:
    HANDLE handle_;
};

// Writes `bytes` in one call: a write cut short by a full disk is a failure.
std::error_code write_once(HANDLE file, std::string_view bytes) {
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
        return last_error();
    }
    if (written != bytes.size()) return std::make_error_code(std::errc::io_error);
    return {};
}

}  // namespace

std::filesystem::path executable_path() {
    // GetModuleFileNameW cuts a long name to the buffer and then returns the buffer's size,
    // so the buffer grows until the name fits with room to spare.
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) {
            throw StartupError("Cannot find the program's own location (error " +
                               std::to_string(::GetLastError()) + ")");
        }
        if (length < name.size()) {
            name.resize(length);
            return fs::path(std::move(name));
        }
        name.resize(name.size() * 2);
    }
}

std::filesystem::path base_dir() { return executable_path().parent_path().lexically_normal(); }

// The settings file lives with the program's own files.
std::filesystem::path settings_folder(const fs::path& base_dir) { return base_dir; }

std::string_view line_end() noexcept { return "\r\n"; }

// The C runtime opens the standard streams in text mode: it writes CR LF for each line
// feed, drops a carriage return before a line feed on input and ends input at a 0x1A byte.
// The descriptors' mode also governs the C++ streams, which read and write through them.
void use_binary_standard_streams() noexcept {
    ::_setmode(::_fileno(stdin), _O_BINARY);
    ::_setmode(::_fileno(stdout), _O_BINARY);
}

std::error_code read_regular_file(const fs::path& file, std::size_t limit, std::string& bytes) {
    bytes.clear();
    // FILE_FLAG_BACKUP_SEMANTICS opens a folder too, so that it is refused below like a
    // device or a pipe rather than by an unrelated error.
    const Handle in(::CreateFileW(file.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!in.valid()) return last_error();
    FILE_STANDARD_INFO standard{};
    if (::GetFileType(in.get()) != FILE_TYPE_DISK ||
        !::GetFileInformationByHandleEx(in.get(), FileStandardInfo, &standard,
                                        sizeof standard) ||
        standard.Directory) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    if (standard.EndOfFile.QuadPart < 0 ||
        static_cast<unsigned long long>(standard.EndOfFile.QuadPart) > limit) {
        return std::make_error_code(std::errc::file_too_large);
    }
    // The size may change while the file is read, so the read stops one byte past the limit
    // whatever the size said.
    std::string buffer(static_cast<std::size_t>(standard.EndOfFile.QuadPart) + 1, '\0');
    std::size_t used = 0;
    for (;;) {
        if (used == buffer.size()) {
            if (used > limit) return std::make_error_code(std::errc::file_too_large);
            buffer.resize(std::min(buffer.size() * 2, limit + 1));
        }
        DWORD n = 0;
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(buffer.size() - used, 1u << 30));
        if (!::ReadFile(in.get(), buffer.data() + used, chunk, &n, nullptr)) return last_error();
        if (n == 0) break;
        used += n;
    }
    if (used > limit) return std::make_error_code(std::errc::file_too_large);
    buffer.resize(used);
    bytes = std::move(buffer);
    return {};
}

std::error_code create_file_exclusively(const fs::path& file, std::string_view bytes) {
    // CREATE_NEW fails on any entry at the path, a link included, and never writes through
    // one. No sharing: nobody reads the file before its bytes are in.
    Handle out(::CreateFileW(file.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!out.valid()) return last_error();
    std::error_code error = write_once(out.get(), bytes);
    if (error) {
        // Deleted through the handle, so only this very file goes.
        FILE_DISPOSITION_INFO dispose{};
        dispose.DeleteFile = TRUE;
        ::SetFileInformationByHandle(out.get(), FileDispositionInfo, &dispose, sizeof dispose);
    }
    const std::error_code closed = out.close();
    return error ? error : closed;
}

}  // namespace calc::platform
