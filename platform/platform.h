// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

/// What the program needs of the system it runs on, without the toolkit: where its own
/// files and its settings folder are (it creates neither), reading a regular file and
/// creating a new one without following or replacing what stands at the path, and its
/// standard streams (start-up's own needs are in platform/startup.h). One source file per
/// system (platform_linux.cpp, platform_windows.cpp), chosen once by CALC_SYSTEM in the
/// top-level CMakeLists.txt; a new system is a new file. This layer calls nothing above
/// it. File errors come back as error codes; "something already stands there" is always
/// `std::errc::file_exists`, whatever the system calls it.
namespace calc::platform {

/// The running program's own executable file, as the system names it.
///
/// The location comes from the system, never from the working directory or the command
/// line: on Linux the link /proc/self/exe, whose target is taken as bytes (a folder name
/// that is not valid UTF-8 is kept as it is) and has every symbolic link resolved; on
/// Windows the module file name of the process.
/// @return the absolute path of the executable
/// @throws StartupError when the system does not tell the location
std::filesystem::path executable_path();

/// The directory of the program's read-only files (`BASE_DIR`): the button images in its
/// `assets` folder and the window icons in its `icons` folder.
///
/// On Linux it lies at a fixed way from the executable's folder, the same in the build
/// tree and in an installed tree (bin/quorvane-calculator and share/quorvane-calculator),
/// so a tree moved elsewhere as a whole, or started through a link to the executable,
/// still finds its files. On Windows it is the executable's folder.
/// @return the directory, absolute and without "." or ".." parts
/// @throws StartupError when the executable's location is unknown or the directory does
///         not exist (an executable copied away from its files)
std::filesystem::path base_dir();

/// Where this system keeps the program's settings folder; nothing is created or checked.
///
/// On Linux: the folder "quorvane" in ".config" of the home directory, which is $HOME when
/// that is an absolute path, else the one recorded for the account of the real user id (an
/// empty or relative HOME is ignored; no other variable is consulted). On Windows: the
/// folder of the program's own files, `base_dir` (as `base_dir()` gives it).
/// @throws StartupError when no home directory is known (Linux only)
std::filesystem::path settings_folder(const std::filesystem::path& base_dir);

/// The line end of a text file written on this system: "\n", or "\r\n" on Windows.
std::string_view line_end() noexcept;

/// Makes standard input and output carry bytes unchanged: no CR LF for a line feed, no lost
/// carriage return, no end of input at a 0x1A byte. Nothing to do on Linux; binary mode on
/// Windows, whose C runtime opens them in text mode. Call it before the first read or write.
void use_binary_standard_streams() noexcept;

/// Reads a regular file whole, never more than `limit` bytes of it. What is opened is
/// checked, not the path, so nothing can be swapped in between. On Linux the entry is first
/// opened as a bare reference (O_PATH), which opens no pipe or device, and only a regular
/// file is then opened for reading, without blocking: a writer waiting on a pipe is never
/// released, and no terminal becomes the controlling one.
/// @param file the path; a link at it is followed
/// @param limit the largest size read, in bytes
/// @param[out] bytes the file's bytes when it was read whole; else left empty
/// @return no error; `std::errc::invalid_argument` when what was opened is no regular file
///         (a folder, a pipe, a device); `std::errc::file_too_large` when it holds more
///         than `limit` bytes; else the system's error from opening or reading it
std::error_code read_regular_file(const std::filesystem::path& file, std::size_t limit,
                                  std::string& bytes);

/// Creates a new file holding `bytes`, never replacing or following an entry at `file` (a
/// dangling link included), and never touching any other name; the folder of `file`
/// exists. A file size limit fails the write with an error rather than ending the process
/// (on Linux, SIGXFSZ is ignored meanwhile).
///
/// `file` is created exclusively (O_CREAT | O_EXCL | O_NOFOLLOW on Linux, CREATE_NEW on
/// Windows) and the bytes are written in one call. A write that fails removes the file
/// again, but only the file this call created: on Linux while the name still holds it, on
/// Windows through its handle. On Windows an error that only closing the file reports is
/// returned with the file left in place. A process killed between the create and the write
/// leaves an empty file.
/// @return no error; `std::errc::file_exists` when any entry stands at `file`; else why the
///         file could not be created or written
std::error_code create_file_exclusively(const std::filesystem::path& file,
                                        std::string_view bytes);

}  // namespace calc::platform
