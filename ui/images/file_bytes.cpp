// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "ui/images/file_bytes.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <string>
#include <system_error>
#include <utility>

#include "platform/platform.h"
#include "ui/images/png_chunks.h"

namespace calc {
namespace {

// Qt's reader refuses to allocate more than this many MiB for one image: the largest that
// the walk lets through, MAX_IMAGE_EDGE pixels a side of four 16-bit samples.
constexpr int MAX_IMAGE_MEBIBYTES = MAX_IMAGE_EDGE * MAX_IMAGE_EDGE * 8 / (1024 * 1024);

}  // namespace

std::optional<std::string> read_file_bytes(const std::filesystem::path& file, std::size_t limit,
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
        return bytes;
    }
    return std::nullopt;
}

std::optional<QImage> read_image_file(const std::filesystem::path& file, std::string& why,
                                      QSize scaled_size) {
    const std::optional<std::string> bytes = read_file_bytes(file, MAX_IMAGE_FILE_BYTES, why);
    if (!bytes) return std::nullopt;
    if (std::optional<std::string> fault = check_png_chunks(*bytes, MAX_IMAGE_EDGE)) {
        why = std::move(*fault);
        return std::nullopt;
    }
    QByteArray data = QByteArray::fromRawData(bytes->data(), static_cast<qsizetype>(bytes->size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    // The program's images are PNG files: no other decoder sees their bytes.
    QImageReader reader(&buffer, "png");
    reader.setAutoDetectImageFormat(false);
    reader.setAllocationLimit(MAX_IMAGE_MEBIBYTES);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > MAX_IMAGE_EDGE || size.height() > MAX_IMAGE_EDGE) {
        why = "Qt's image reader finds no image of at most " + std::to_string(MAX_IMAGE_EDGE) +
              " x " + std::to_string(MAX_IMAGE_EDGE) + " pixels in it";
        return std::nullopt;
    }
    QImage image;
    if (!reader.read(&image)) {
        why = "it does not decode (" + reader.errorString().toStdString() + ")";
        return std::nullopt;
    }
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    // Scaled here rather than by the reader: Qt 6.4's reader, given a scaled size, scales a
    // palette image into its own palette again, which turns smooth edges into bands.
    if (scaled_size.isValid() && scaled_size != image.size()) {
        image = image.scaled(scaled_size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return image;
}

}  // namespace calc
