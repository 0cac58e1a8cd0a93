// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

/// What the program needs of the system it runs on, without the toolkit: where its own
/// files and its settings folder are, reading and creating files safely, and its standard
/// streams (start-up's own needs are in platform/startup.h). One source file per system
/// (platform_linux.cpp, platform_windows.cpp), chosen once by CALC_SYSTEM in the top-level
/// CMakeLists.txt; a new system is a new file. This layer calls nothing above it. File
/// errors come back as error codes; "something already stands there" is always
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
/// folder of the program's own files.
/// @param base_dir the directory of the program's own files (`base_dir()`)
/// @return the settings folder's path
/// @throws StartupError when no home directory is known (Linux only)
std::filesystem::path settings_folder(const std::filesystem::path& base_dir);

/// The line end of a text file written on this system.
/// @return "\n", or "\r\n" on Windows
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

/// Whether a name in the folder of `file` has the form of `temporary_beside(file, ...)`.
/// @param name a file name, without folder
/// @param file the final path
/// @return true for "<file name>.<16 lower-case hexadecimal digits>.tmp"
inline bool is_temporary_name(const std::filesystem::path& name,
                              const std::filesystem::path& file) {
    const std::string text = name.string();
    const std::string prefix = file.filename().string() + ".";
    constexpr std::string_view SUFFIX = ".tmp";
    if (text.size() != prefix.size() + 16 + SUFFIX.size()) return false;
    if (text.compare(0, prefix.size(), prefix) != 0) return false;
    if (text.compare(text.size() - SUFFIX.size(), SUFFIX.size(), SUFFIX) != 0) return false;
    return text.find_first_not_of("0123456789abcdef", prefix.size()) == prefix.size() + 16;
}

/// Creates a new file with exactly `bytes`, flushed to the disk, whole or not at all: no
/// name points to it before it is complete, an entry at `file` (a dangling link included)
/// is never replaced or followed, and no file this call did not create is removed. A file
/// size limit fails the write with an error rather than ending the process (SIGXFSZ is
/// ignored meanwhile).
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
/// `temporary_beside(file, <random>)`, created exclusively and held locked by this process
/// while it lives, flushed, and then put at `file` without replacing anything. Only this
/// call removes that temporary file, and only while its name still holds the very file it
/// created; a process killed before then leaves it to `remove_dead_temporaries`.
///
/// Ways of putting it at `file`, in order, the first one that the file system offers: a
/// hard link; a rename that refuses to replace; and where there is neither (a FUSE file
/// system on libfuse 2 without links), a new file claimed at `file` with an exclusive
/// create and filled with `bytes`, while the temporary file, still locked, tells any later
/// start that the copy is under way. A process killed during that copy leaves a beginning
/// of `bytes` at `file`, which `remove_dead_temporaries` completes.
/// @param file the path of the new file, whose folder exists
/// @param bytes its contents
/// @return as `create_whole_file`
std::error_code create_through_temporary(const std::filesystem::path& file,
                                         std::string_view bytes);

/// Removes the temporary files that creations of `file` left when their process was killed,
/// and finishes a copy that was cut off. A temporary file (a regular file named by
/// `is_temporary_name`) is taken as left behind only when it is proved so: on Linux its lock
/// can be taken, which its creator holds while it lives; on Windows it can be opened with
/// no sharing, which its creator's own handle refuses while open. Nothing else is removed:
/// links, folders and other names stay, and so does everything while another start is at
/// work in the folder. Before a left temporary file holding exactly `bytes` is removed, a
/// regular file at `file` whose contents are a proper beginning of `bytes` is completed
/// to `bytes` (the copy of `create_through_temporary` that its creator could not finish).
/// @param file the path of the file that creations make
/// @param bytes the contents that a creation writes
void remove_dead_temporaries(const std::filesystem::path& file, std::string_view bytes);

}  // namespace calc::platform
