// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>

class QWidget;

namespace calc {

/// Gives the application its window icon from the shipped files "<size>.png" in
/// `icons_dir` (`BASE_DIR`/icons), one for each size that the install rules list
/// (packaging/names.cmake): the sizes a title bar and a task bar use at once, and the
/// larger ones once `window` (the main window, not shown yet) has painted its first frame,
/// so that they cost the start nothing. Each file is read once; no other file of the
/// folder is read, whatever it holds.
///
/// The files are read as bytes through the file system's own names, so a folder whose name
/// is not valid UTF-8 serves as well as any other, and by the bounds of `read_image_file`.
/// The icon is decoration: a file that is missing, unreadable, breaks a bound (a folder, a
/// pipe or a device by that name, too many bytes or pixels) or is not an image of the size
/// its name gives is named in one warning line, "quorvane-calculator: the window icon FILE
/// is left out: REASON", and left out; none of these stops start-up. The size rule also
/// keeps the icon within what an X server takes in one request: Qt would drop the whole
/// icon for one 2048-pixel image.
void set_window_icon(QWidget& window, const std::filesystem::path& icons_dir);

}  // namespace calc
