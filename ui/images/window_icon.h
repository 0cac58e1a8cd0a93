// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <filesystem>
#include <span>

class QWidget;

namespace calc {

/// The sizes of the window icon that the program ships, in pixels: one file "<size>.png"
/// each, from the list that the install rules use too (packaging/names.cmake).
/// @return the sizes, ascending
std::span<const int> icon_sizes();

/// The largest size of the window icon that the window has from its start: enough for a
/// title bar and a task bar. The larger sizes are read after the window's first frame.
inline constexpr int FIRST_ICON_SIZE = 32;

/// Adds the shipped files "<size>.png" of the given sizes in `icons_dir` to an icon. No other
/// file of the folder is read, whatever it holds.
///
/// The files are read as bytes through the file system's own names, so a folder whose name
/// is not valid UTF-8 serves as well as any other, and by the bounds of `read_image_file`.
/// The icon is decoration: a file that is missing, unreadable, breaks a bound (a folder, a
/// pipe or a device by that name, too many bytes or pixels) or is not an image of the size
/// its name gives is named in one warning line, "quorvane-calculator: the window icon FILE
/// is left out: REASON", and left out; none of these stops start-up. The size rule also
/// keeps the icon within what an X server takes in one request: Qt would drop the whole
/// icon for one 2048-pixel image.
/// @param icons_dir the folder of the icon images (`BASE_DIR`/icons)
/// @param sizes the sizes to read, each one of `icon_sizes()`
/// @param icon the icon to add them to
/// @return the icon with the images that could be read
QIcon load_window_icon(const std::filesystem::path& icons_dir, std::span<const int> sizes,
                       QIcon icon = {});

/// Gives the application its window icon: the sizes up to FIRST_ICON_SIZE at once, and all
/// of them once `window` has painted its first frame, so that the larger images cost the
/// start nothing. Each file is read once (see `load_window_icon`).
/// @param window the main window, not shown yet
/// @param icons_dir the folder of the icon images (`BASE_DIR`/icons)
void set_window_icon(QWidget& window, const std::filesystem::path& icons_dir);

}  // namespace calc
