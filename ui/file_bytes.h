// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <filesystem>
#include <optional>

namespace calc {

/// Reads a whole file by its native name. Qt opens files by QString names, which cannot hold
/// every byte string that a Linux file name may be (a folder name that is not UTF-8); a
/// stream opens the native name as it is.
/// @param file the file's path
/// @return the file's bytes, or nothing when it cannot be opened or read
std::optional<QByteArray> read_file_bytes(const std::filesystem::path& file);

}  // namespace calc
