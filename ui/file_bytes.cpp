// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "ui/file_bytes.h"

#include <QBuffer>
#include <QImageReader>
#include <string>
#include <system_error>

#include "settings/platform.h"

namespace calc {

std::optional<QByteArray> read_file_bytes(const std::filesystem::path& file, std::size_t limit,
                                          std::string& why) {
    std::string bytes;
    const std::error_code error = settings::platform::read_regular_file(file, limit, bytes);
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
    QBuffer buffer(&*bytes);
    buffer.open(QIODevice::ReadOnly);
    // The program's images are PNG files: no other decoder sees their bytes.
    QImageReader reader(&buffer, "png");
    reader.setAutoDetectImageFormat(false);
    // The header tells the size; a small file can still claim enough pixels to take
    // minutes and gigabytes to decode.
    const QSize size = reader.size();
    if (!size.isValid()) {
        why = "the size of the image cannot be read (" + reader.errorString().toStdString() + ")";
        return std::nullopt;
    }
    if (size.width() > MAX_IMAGE_EDGE || size.height() > MAX_IMAGE_EDGE) {
        why = "the image is " + std::to_string(size.width()) + " x " +
              std::to_string(size.height()) + " pixels, more than " +
              std::to_string(MAX_IMAGE_EDGE) + " x " + std::to_string(MAX_IMAGE_EDGE);
        return std::nullopt;
    }
    QImage image;
    if (!reader.read(&image)) {
        why = reader.errorString().toStdString();
        return std::nullopt;
    }
    return image;
}

}  // namespace calc
