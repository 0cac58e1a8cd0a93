// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/startup_error.h"

/// The settings file `setup.ini`: where it lives, how it is read, and how a missing one is
/// created. The helpers hold no state; the file is consulted once per start and never
/// written again after it is created.
namespace calc::settings {

/// The name of the settings file in the settings folder.
inline constexpr std::string_view FILE_NAME = "setup.ini";
/// The section that holds the program's keys.
inline constexpr std::string_view SECTION = "Settings";
/// The key of the window width.
inline constexpr std::string_view WIDTH_KEY = "width";

/// Smallest window width in pixels.
inline constexpr int MIN_W = 300;
/// Largest window width in pixels.
inline constexpr int MAX_W = 1000;
/// The window width of a new settings file, and of one that gives no usable width.
inline constexpr int DEFAULT_WIDTH = 400;
static_assert(MIN_W <= DEFAULT_WIDTH && DEFAULT_WIDTH <= MAX_W);

/// The largest settings file that is read, in bytes; a larger one gives the default width
/// and is not read past this size.
inline constexpr std::size_t MAX_FILE_BYTES = 64 * 1024;

/// The settings folder, created with every missing parent folder (with the system's
/// default permissions); an existing folder is no error and is left as it is. Where the
/// folder is, is the system's rule: `platform::settings_folder`.
/// @param base_dir the directory of the program's own files; the folder on Windows
/// @return `base_dir` on Windows, else `<home>/.config/quorvane`
/// @throws StartupError when the home directory is unknown, or the folder cannot be
///         created (no permission, or a file stands where a folder is needed)
std::filesystem::path settings_folder(const std::filesystem::path& base_dir);

/// The full path of the settings file, FILE_NAME in `settings_folder(base_dir)`, which this
/// creates; the file itself is neither created nor tested.
/// @throws StartupError as `settings_folder`
std::filesystem::path settings_file(const std::filesystem::path& base_dir);

/// The value of `key` in `section` of the INI text `contents`, by these rules:
/// - the text must be valid UTF-8; lines end in LF, CR LF or CR, the last one needs none;
/// - white space is ASCII blank, tab, vertical tab and form feed, nothing else;
/// - blank lines, and lines whose first character after white space is "#" or ";", are
///   ignored wherever they stand; a later "#" or ";" is part of the value;
/// - a section header starts, after white space, with "[" and has a "]" further on with at
///   least one character between; its name is the exact text between the "[" and the last
///   "]"; text after that "]" is ignored;
/// - any other line is a key line: the key is the text before the first "=" or ":", the
///   value the text after it, both with white space removed from both ends; keys compare
///   without regard to ASCII letter case (other letters compare exactly).
///
/// The whole text is rejected when it has text other than blank and comment lines before the
/// first header (a UTF-8 byte-order mark included), a line that is none of the above (no
/// delimiter, or an empty key), the same header twice, the same key twice in one section,
/// or bytes that are not UTF-8. Continuation lines, a "DEFAULT" section and references
/// between values are not supported: an indented line is classified like any other line,
/// so an indented key line is a key line of its own and indented plain text is rejected.
/// @return the value (possibly empty); nothing when the section or the key is absent or
///         the text is rejected
std::optional<std::string> ini_value(std::string_view contents, std::string_view section,
                                     std::string_view key);

/// The width that a settings value gives: after white space at both ends is dropped, an
/// optional "+" or "-" directly followed by one or more ASCII digits 0-9, of any length,
/// clamped to [min_w, max_w]. "_", other scripts' digits, points, exponents and inner
/// blanks make the value unusable. Requires min_w <= max_w.
/// @return the clamped width; nothing when the value is unusable
std::optional<int> parse_width(std::string_view value, int min_w, int max_w);

/// Reads the window width from the settings file `file`, whose folder exists, or creates
/// the file when nothing at all exists at its path. Requires min_w <= max_w.
///
/// Existence is judged without following a link: a link at the path, dangling or not, is an
/// existing entry. A new file holds the header of `SECTION`, the line "`WIDTH_KEY` =
/// `DEFAULT_WIDTH`" and an empty line, each ended by `platform::line_end()`. It is made by
/// `platform::create_file_exclusively`, so nothing at the path is ever replaced or followed
/// and a file size limit is an ordinary write error; a process killed part-way leaves
/// nothing or an empty setup.ini, which reads as DEFAULT_WIDTH and is kept as it is. When
/// another process creates the file first, that file is read. An existing entry is only
/// read, never written, renamed or touched, and so is everything else in the folder; one
/// that is not a readable regular file (a dangling link, a folder, a device, a pipe, no
/// permission) or is larger than MAX_FILE_BYTES reads as empty. A missing section
/// "Settings" or key "width", a rejected file and an unusable value all give DEFAULT_WIDTH.
/// @return the width, from min_w to max_w; DEFAULT_WIDTH is clamped to them too
/// @throws StartupError when a new file cannot be created or fully written; nothing of it
///         is left behind then, so the next start retries (on Windows, unless only closing
///         the file failed: see `platform::create_file_exclusively`)
int load_width(const std::filesystem::path& file, int min_w, int max_w);

}  // namespace calc::settings
