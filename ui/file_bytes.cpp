// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "ui/file_bytes.h"

#include <string>
#include <system_error>

#include "platform/platform.h"
#include "ui/png_work.h"

namespace calc {

// Reads a file whole into memory and, for images, decodes those bytes as PNG into a QImage. Either
// step reports failure by returning nothing and putting the reason in `why`, which a successful
// read leaves untouched.
std::optional<std::string> read_file_bytes(const std::filesystem::path& file, std::size_t limit,
                                           std::string& why) {
    std::string bytes;
    const std::error_code error = platform::read_regular_file(file, limit, bytes);
    // The two refusals with their own wording must be tested before the general branch, which
    // would catch them too.
    if (error == std::errc::invalid_argument) {
        why = "it is not a regular file";
    } else if (error == std::errc::file_too_large) {
        why = "it is larger than " + std::to_string(limit) + " bytes";
    } else if (error) {
        why = error.message();
    } else {
        return bytes;
    }
    return std::nullopt;
}

std::optional<QImage> read_image_file(const std::filesystem::path& file, std::string& why) {
    const std::optional<std::string> bytes = read_file_bytes(file, MAX_IMAGE_FILE_BYTES, why);
    if (!bytes) return std::nullopt;
    QImage image;
    const auto room = [&image](int width, int height, std::size_t& stride) -> std::uint32_t* {
        image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
        if (image.isNull()) return nullptr;
        // The stride is counted in 32-bit pixels, not bytes: a row of 400 bytes gives 100.
        stride = static_cast<std::size_t>(image.bytesPerLine()) / sizeof(std::uint32_t);
        return reinterpret_cast<std::uint32_t*>(image.bits());
    };
    // A returned text means failure; the image, perhaps already allocated, is then dropped.
    if (std::optional<std::string> fault = decode_png(*bytes, MAX_IMAGE_EDGE, room)) {
        why = std::move(*fault);
        return std::nullopt;
    }
    return image;
}

}  // namespace calc
