// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "ui/window_icon.h"

#include <QImage>
#include <QPixmap>
#include <optional>
#include <string>
#include <system_error>

#include "ui/file_bytes.h"

namespace calc {

QIcon load_window_icon(const std::filesystem::path& icons_dir) {
    QIcon icon;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(icons_dir, error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->path().extension() != ".png") continue;
        std::string why;
        const std::optional<QImage> image = read_image_file(entry->path(), why);
        if (image) icon.addPixmap(QPixmap::fromImage(*image));
    }
    return icon;
}

}  // namespace calc
