// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "ui/file_bytes.h"

#include <QBuffer>
#include <QImageReader>
#include <string>
#include <system_error>

#include "platform/platform.h"
#include "ui/png_work.h"

namespace calc {

std::optional<QByteArray> read_file_bytes(const std::filesystem::path& file, std::size_t limit,
                                          std::string& why) {
    std::string bytes;
    const std::error_code error = platform::read_regular_file(file, limit, bytes);
    if (error == std::errc::invalid_argument) {
        why = "it is not a regular file";
    } else if (error == std::errc::file_too_large) {
        why = "it is larger than " + std::to_string(limit) + " bytes";
    } else if (error) {
        why = error.message();
    } else {
        return QByteArray::fromStdString(bytes);
    }
    return std::nullopt;
}

std::optional<QImage> read_image_file(const std::filesystem::path& file, std::string& why) {
    std::optional<QByteArray> bytes = read_file_bytes(file, MAX_IMAGE_FILE_BYTES, why);
    if (!bytes) return std::nullopt;
    // Before any decoder sees the bytes: the decoder would inflate whatever the file's
    // compressed streams hold, and a small file can claim gigabytes of pixels or data.
    if (std::optional<std::string> refusal =
            png_refusal(std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())),
                        MAX_IMAGE_EDGE)) {
        why = std::move(*refusal);
        return std::nullopt;
    }
    QBuffer buffer(&*bytes);
    buffer.open(QIODevice::ReadOnly);
    // The program's images are PNG files: no other decoder sees their bytes.
    QImageReader reader(&buffer, "png");
    reader.setAutoDetectImageFormat(false);
    QImage image;
    if (!reader.read(&image)) {
        why = reader.errorString().toStdString();
        return std::nullopt;
    }
    return image;
}

}  // namespace calc
