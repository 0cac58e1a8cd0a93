// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>

namespace calc {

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
/// tree and in an installed tree (bin/quorvane-calculator and
/// share/quorvane-calculator), so a tree moved elsewhere as a whole, or started through a
/// link to the executable, still finds its files. On Windows it is the executable's folder.
/// @return the directory, absolute and without "." or ".." parts
/// @throws StartupError when the executable's location is unknown or the directory does
///         not exist (an executable copied away from its files)
std::filesystem::path base_dir();

}  // namespace calc
