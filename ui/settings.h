// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace calc {

/// A failure that ends start-up before the window appears; the message says what failed.
class StartupError : public std::runtime_error {
public:
    explicit StartupError(const std::string& message) : std::runtime_error(message) {}
};

namespace settings {

/// The default window width, as written into a new settings file.
inline constexpr std::string_view DEFAULT_WIDTH = "400";
/// The exact bytes of a new settings file on this platform.
std::string new_file_contents();

/// The user's home directory: $HOME, else the account's home directory.
/// @throws StartupError when neither is known.
std::filesystem::path home_directory();

/// The settings folder on this platform: `base_dir` on Windows, else
/// <home>/.config/quorvane. Creates it with its missing parents.
/// @throws StartupError when it cannot be created.
std::filesystem::path settings_folder(const std::filesystem::path& base_dir);

/// The value of key `key` (case-insensitive) in section `section` (exact) of an INI text,
/// or nothing when absent. A file the reader rejects as a whole also gives nothing.
std::optional<std::string> ini_value(std::string_view contents, std::string_view section,
                                     std::string_view key);

/// The width that a settings value gives: a whole number (optional sign, ASCII digits,
/// white space around it) clamped to [min_w, max_w]; nothing when the value is unusable.
std::optional<int> parse_width(std::string_view value, int min_w, int max_w);

/// Reads the window width from `file`, creating the file with the default contents when
/// nothing exists at its path (never following a link planted there). An existing file is
/// never changed; an unreadable or rejected one gives the default width.
/// @throws StartupError when a new file cannot be written.
int load_width(const std::filesystem::path& file, int min_w, int max_w);

}  // namespace settings
}  // namespace calc
