// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "ui/window_icon.h"

#include <QByteArray>
#include <QPixmap>
#include <optional>
#include <system_error>

#include "ui/file_bytes.h"

namespace calc {

QIcon load_window_icon(const std::filesystem::path& icons_dir) {
    QIcon icon;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(icons_dir, error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->path().extension() != ".png") continue;
        QPixmap image;
        const std::optional<QByteArray> bytes = read_file_bytes(entry->path());
        if (bytes && image.loadFromData(*bytes, "PNG")) icon.addPixmap(image);
    }
    return icon;
}

}  // namespace calc
