// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <limits>

#include "settings/platform.h"

namespace calc::settings::platform {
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

std::error_code write_all(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr)) return last_error();
        if (written == 0) return std::make_error_code(std::errc::io_error);
        bytes.remove_prefix(written);
    }
    // The file must be whole on the disk before any name points to it.
    return ::FlushFileBuffers(file) ? std::error_code() : last_error();
}

}  // namespace

std::string_view line_end() noexcept { return "\r\n"; }

fs::path folder_location(const fs::path& base_dir) { return base_dir; }

std::optional<fs::path> account_home() { return std::nullopt; }

std::optional<std::string> read_regular_file(const fs::path& file, std::size_t limit) {
    // Without FILE_FLAG_BACKUP_SEMANTICS a folder does not open, so it reads as empty.
    const Handle in(::CreateFileW(file.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!in.valid() || ::GetFileType(in.get()) != FILE_TYPE_DISK ||
        !::GetFileSizeEx(in.get(), &size) || size.QuadPart < 0 ||
        static_cast<unsigned long long>(size.QuadPart) > limit) {
        return std::nullopt;
    }
    // The size may change while the file is read, so the read stops one byte past the limit
    // whatever the size said.
    std::string bytes(limit + 1, '\0');
    std::size_t used = 0;
    while (used < bytes.size()) {
        DWORD n = 0;
        if (!::ReadFile(in.get(), bytes.data() + used, static_cast<DWORD>(bytes.size() - used), &n,
                        nullptr)) {
            return std::nullopt;
        }
        if (n == 0) break;
        used += n;
    }
    if (used > limit) return std::nullopt;
    bytes.resize(used);
    return bytes;
}

std::error_code write_new_file(const fs::path& file, std::string_view bytes) {
    // CREATE_NEW fails on any entry at the path, a link included, and never writes through
    // one. No sharing: nobody reads, writes or deletes the file while it is being filled.
    Handle out(::CreateFileW(file.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!out.valid()) return last_error();
    std::error_code error = write_all(out.get(), bytes);
    if (error) {
        // Deleted through the handle, so only this very file goes.
        FILE_DISPOSITION_INFO dispose{};
        dispose.DeleteFile = TRUE;
        ::SetFileInformationByHandle(out.get(), FileDispositionInfo, &dispose, sizeof dispose);
    }
    const std::error_code closed = out.close();
    return error ? error : closed;
}

std::error_code place_file(const fs::path& from, const fs::path& to) {
    // Without MOVEFILE_REPLACE_EXISTING the move fails on any entry at `to`.
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return {};
    return last_error();
}

unsigned long long process_id() noexcept { return ::GetCurrentProcessId(); }

bool process_alive(unsigned long long id) noexcept {
    if (id > std::numeric_limits<DWORD>::max()) return false;
    const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
    if (process == nullptr) return ::GetLastError() == ERROR_ACCESS_DENIED;
    const bool running = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    ::CloseHandle(process);
    return running;
}

}  // namespace calc::settings::platform
