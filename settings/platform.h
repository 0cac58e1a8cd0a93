// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

/// The few system calls that the program's own files need (the settings file, the button
/// images and the window icons), one implementation per system (platform_posix.cpp,
/// platform_windows.cpp). This layer calls nothing above it. Errors come back as error
/// codes; "something already stands there" is always `std::errc::file_exists`, whatever
/// the system calls it.
namespace calc::settings::platform {

/// The line end of a text file written on this system.
/// @return "\n", or "\r\n" on Windows
std::string_view line_end() noexcept;

/// Whether the settings file lives in the folder of the program's own files (Windows)
/// rather than under the user's home directory (every other system).
/// @return true on Windows
bool settings_beside_program() noexcept;

/// The home directory recorded for the account of the real user id.
/// @return the directory; nothing when the account records none (always on Windows)
std::optional<std::filesystem::path> account_home();

/// Reads a regular file whole, never more than `limit` bytes of it. What is opened is
/// checked, not the path, so nothing can be swapped in between; opening never waits for a
/// writer on a pipe nor takes a terminal as the controlling one.
/// @param file the path; a link at it is followed
/// @param limit the largest size read
/// @param[out] bytes the file's bytes when it was read whole; else left empty
/// @return no error; `std::errc::invalid_argument` when what was opened is no regular file
///         (a folder, a pipe, a device); `std::errc::file_too_large` when it holds more
///         than `limit` bytes; else the system's error from opening or reading it
std::error_code read_regular_file(const std::filesystem::path& file, std::size_t limit,
                                  std::string& bytes);

/// The name of a temporary file beside `file`, unpredictable to other processes:
/// "<file name>.<16 hexadecimal digits>.tmp".
/// @param file the final path
/// @param random a number from the system's random source
/// @return the temporary file's path, in the folder of `file`
inline std::filesystem::path temporary_beside(const std::filesystem::path& file,
                                              std::uint64_t random) {
    constexpr char DIGITS[] = "0123456789abcdef";
    std::string hex(16, '0');
    for (std::size_t i = hex.size(); i-- > 0; random >>= 4) hex[i] = DIGITS[random & 0xF];
    std::filesystem::path name = file.filename();
    name += "." + hex + ".tmp";
    return file.parent_path() / name;
}

/// Creates a new file with exactly `bytes`, flushed to the disk, whole or not at all: no
/// name points to it before it is complete, an entry at `file` (a dangling link included)
/// is never replaced or followed, and no file this call did not create is removed.
///
/// On Linux the bytes go to an unnamed file in the folder, which is then linked at `file`:
/// a process killed at any moment leaves nothing behind. Where the file system has no
/// unnamed files, and on Windows, `create_through_temporary` does it.
/// @param file the path of the new file, whose folder exists
/// @param bytes its contents
/// @return no error; `std::errc::file_exists` when any entry stands at `file`; else why the
///         file could not be created or written
std::error_code create_whole_file(const std::filesystem::path& file, std::string_view bytes);

/// `create_whole_file` through a named temporary file: the bytes go to a new file at
/// `temporary_beside(file, <random>)`, created exclusively, flushed, and then put at `file`
/// without replacing anything (a hard link, else a rename that refuses to replace). Only
/// this call removes that temporary file, and only while its name still holds the very
/// file it created; a process killed before then leaves it, under a name no other start
/// uses or touches.
/// @param file the path of the new file, whose folder exists
/// @param bytes its contents
/// @return as `create_whole_file`
std::error_code create_through_temporary(const std::filesystem::path& file,
                                         std::string_view bytes);

}  // namespace calc::settings::platform
