// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <filesystem>
#include <span>

namespace calc {

/// The sizes of the window icon that the program ships, in pixels: one file "<size>.png"
/// each, from the list that the install rules use too (packaging/names.cmake).
/// @return the sizes, ascending
std::span<const int> icon_sizes();

/// The application icon for the window: the shipped files "<size>.png" of `icon_sizes()` in
/// `icons_dir`, one size each. No other file of the folder is read, whatever it holds.
///
/// The files are read as bytes through the file system's own names, so a folder whose name
/// is not valid UTF-8 serves as well as any other, and by the bounds of `read_image_file`.
/// The icon is decoration: a missing folder, or a file that is missing, unreadable or
/// breaks a bound (a folder, a pipe or a device by that name, too many bytes or pixels)
/// leaves that size out, and with no size at all the window system shows its generic icon;
/// none of these stops start-up.
/// @param icons_dir the folder of the icon images (`BASE_DIR`/icons)
/// @return the icon, null when no image could be read
QIcon load_window_icon(const std::filesystem::path& icons_dir);

}  // namespace calc
