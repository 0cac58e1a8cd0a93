// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

/// The few system calls that the settings file needs, one implementation per system
/// (platform_posix.cpp, platform_windows.cpp). Errors come back as error codes; "something
/// already stands there" is always `std::errc::file_exists`, whatever the system calls it.
namespace calc::settings::platform {

/// The line end of a text file written on this system.
/// @return "\n", or "\r\n" on Windows
std::string_view line_end() noexcept;

/// The settings folder of this system, not yet created.
/// @param base_dir the directory of the program's own files
/// @return `base_dir` on Windows, else <home>/.config/quorvane
/// @throws StartupError when the folder depends on a home directory that is unknown
std::filesystem::path folder_location(const std::filesystem::path& base_dir);

/// The home directory recorded for the account of the real user id.
/// @return the directory; nothing when the account records none (always on Windows)
std::optional<std::filesystem::path> account_home();

/// Reads a regular file whole, never more than `limit` bytes of it, without blocking on a
/// pipe or taking a terminal.
/// @param file the path; a link at it is followed
/// @param limit the largest size read
/// @return the bytes; nothing when the entry cannot be opened for reading, is no regular
///         file, or holds more than `limit` bytes
std::optional<std::string> read_regular_file(const std::filesystem::path& file, std::size_t limit);

/// Creates a new file exclusively (never through a link), writes `bytes` into it, flushes
/// it to the disk and closes it. A file this call created and could not fill is removed.
/// @param file the path of the new file
/// @param bytes its contents
/// @return no error; `std::errc::file_exists` when any entry stands at `file`; else why the
///         file could not be created or written
std::error_code write_new_file(const std::filesystem::path& file, std::string_view bytes);

/// Puts the finished file `from` at `to` in one step, never replacing an entry there.
/// `from` may remain afterwards; the caller removes it.
/// @param from a regular file in the folder of `to`
/// @param to the final path
/// @return no error; `std::errc::file_exists` when an entry stands at `to`;
///         `std::errc::operation_not_supported` when this file system cannot do it; else the
///         system's error
std::error_code place_file(const std::filesystem::path& from, const std::filesystem::path& to);

/// The id of this process.
/// @return the id
unsigned long long process_id() noexcept;

/// Whether a process with the given id is running (on this system, as this user can tell).
/// @param id a process id; ids no process can have give false
/// @return true when such a process runs, or may run but cannot be checked
bool process_alive(unsigned long long id) noexcept;

}  // namespace calc::settings::platform
