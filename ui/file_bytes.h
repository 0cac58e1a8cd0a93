// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace calc {

/// The largest button image or icon file that is read, in bytes: many times the size of
/// any sensible artwork, small enough to read at once.
inline constexpr std::size_t MAX_IMAGE_FILE_BYTES = 4 * 1024 * 1024;

/// The largest width and height of a button image or icon, in pixels: eight times the
/// artwork's 256 pixels, and small enough that the images of `BUTTONS_CONFIG` decode within
/// seconds, even 16-bit interlaced ones, the slowest kind of PNG to decode.
inline constexpr int MAX_IMAGE_EDGE = 2048;

/// Reads one of the program's own data files whole, by its native name (Qt opens files by
/// QString names, which cannot hold every byte string that a Linux file name may be).
///
/// Only a regular file is read: what was opened is checked, so a folder, a pipe or a
/// device is refused at once, never waited on or read without end; a link is followed.
/// @param file the file's path
/// @param limit the largest size read
/// @param[out] why when nothing is returned, the reason, fit for a message ("it is not a
///        regular file", "it is larger than 4194304 bytes", or the system's error)
/// @return the file's bytes; nothing when it cannot be read whole within the limit
std::optional<std::string> read_file_bytes(const std::filesystem::path& file, std::size_t limit,
                                          std::string& why);

/// Reads and decodes an image file of the program's own (a button image or an icon).
///
/// The file is read by `read_file_bytes` within MAX_IMAGE_FILE_BYTES and decoded by
/// `decode_png`, which checks it as it goes (a PNG image, at most MAX_IMAGE_EDGE pixels a
/// side, compressed streams that inflate to no more than the image needs), so the work is
/// bounded whatever the file holds. Nothing is thrown and nothing is written: every
/// failure is a reason.
/// @param file the image file
/// @param[out] why when nothing is returned, the reason, fit for a message
/// @return the image, premultiplied ARGB; nothing when the file cannot be read, breaks a
///         bound or does not decode
std::optional<QImage> read_image_file(const std::filesystem::path& file, std::string& why);

}  // namespace calc
