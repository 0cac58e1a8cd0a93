// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace calc {

/// The largest button image or icon file that is read, in bytes: fifty times the largest
/// artwork. It also bounds the work of a file within every other bound: Qt's reader
/// inflates all of the image data, also past the image's last line, and deflate expands
/// at most about 1,000 times, so a file of this size inflates to at most about 256 MiB,
/// well under a second.
inline constexpr std::size_t MAX_IMAGE_FILE_BYTES = 256 * 1024;

/// The largest width and height of a button image or icon, in pixels. The widest button is
/// 1000 / 5.5, about 182 pixels, which needs 728 pixels on a screen of 400 % scaling; the
/// artwork is 256 pixels and the largest icon too.
inline constexpr int MAX_IMAGE_EDGE = 1024;

/// Reads one of the program's own data files whole, by its native name (Qt opens files by
/// QString names, which cannot hold every byte string that a Linux file name may be).
///
/// Only a regular file is read: what was opened is checked, so a folder, a pipe or a
/// device is refused at once, never waited on or read without end; a link is followed.
/// When nothing is returned, `why` holds the reason, fit for a message ("it is not a
/// regular file", "it is larger than 262144 bytes", or the system's error).
/// @return the file's bytes; nothing when it cannot be read whole within `limit` bytes
std::optional<std::string> read_file_bytes(const std::filesystem::path& file, std::size_t limit,
                                          std::string& why);

/// Reads and decodes an image file of the program's own (a button image or an icon).
///
/// The file is read by `read_file_bytes` within MAX_IMAGE_FILE_BYTES, its chunks are
/// walked by `check_png_chunks` (a PNG image, at most MAX_IMAGE_EDGE pixels a side, its
/// compressed streams small enough for what they may hold), and only then does Qt's PNG
/// reader decode it, so the work is bounded whatever the file holds. A valid `scaled_size`
/// scales the image to it once, with smooth filtering; an invalid one keeps the image's own.
///
/// Nothing is thrown: when nothing is returned, `why` holds the reason, fit for a message. A
/// fault that only decoding finds (a damaged stream, say) may also have Qt's image library
/// write a line of its own on standard error.
/// @return the image, premultiplied ARGB; nothing when the file cannot be read, breaks a
///         bound or does not decode
std::optional<QImage> read_image_file(const std::filesystem::path& file, std::string& why,
                                      QSize scaled_size = QSize());

}  // namespace calc
