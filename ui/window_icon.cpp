// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "ui/window_icon.h"

#include <QByteArray>
#include <QPixmap>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace calc {

QIcon load_window_icon(const std::filesystem::path& icons_dir) {
    QIcon icon;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(icons_dir, error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->path().extension() != ".png") continue;
        // Qt opens files by QString names, which cannot hold every byte string a Linux
        // file name may be; a stream opens the native name unchanged.
        std::ifstream file(entry->path(), std::ios::binary);
        if (!file) continue;
        const std::string bytes{std::istreambuf_iterator<char>(file),
                                std::istreambuf_iterator<char>()};
        QPixmap image;
        if (!file.bad() && image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                                              static_cast<uint>(bytes.size()), "PNG"))
            icon.addPixmap(image);
    }
    return icon;
}

}  // namespace calc
