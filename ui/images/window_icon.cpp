// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "ui/images/window_icon.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <QIcon>
#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "ui/images/file_bytes.h"

#ifndef CALC_ICON_SIZES
#error "CALC_ICON_SIZES (the shipped icon sizes, from packaging/names.cmake) is unset"
#endif
#ifndef CALC_PROGRAM_NAME
#error "CALC_PROGRAM_NAME (the installed program's name) is unset"
#endif

namespace calc {
namespace {

constexpr std::array ICON_SIZES{CALC_ICON_SIZES};
// The largest size that the window has from its start: enough for a title bar and a task
// bar.
constexpr int FIRST_ICON_SIZE = 32;

// A path as the user would type it: Linux names are bytes in the locale's encoding,
// Windows names UTF-16.
[[maybe_unused]] QString path_text(const std::string& native) {
    return QFile::decodeName(QByteArray::fromStdString(native));
}
[[maybe_unused]] QString path_text(const std::wstring& native) {
    return QString::fromStdWString(native);
}

// Adds the files of the given sizes to an icon.
QIcon load_window_icon(const std::filesystem::path& icons_dir, std::span<const int> sizes,
                       QIcon icon = {}) {
    for (const int size : sizes) {
        const std::filesystem::path file = icons_dir / (std::to_string(size) + ".png");
        std::string why;
        std::optional<QImage> image = read_image_file(file, why);
        if (image && image->size() != QSize(size, size)) {
            why = "it is " + std::to_string(image->width()) + " x " +
                  std::to_string(image->height()) + " pixels, not " + std::to_string(size) +
                  " x " + std::to_string(size);
            image.reset();
        }
        if (image) {
            icon.addPixmap(QPixmap::fromImage(*std::move(image)));
        } else {
            qWarning().noquote() << QStringLiteral(CALC_PROGRAM_NAME ": the window icon %1 is left out: %2")
                                        .arg(path_text(file.native()), QString::fromStdString(why));
        }
    }
    return icon;
}

// Reads the sizes past FIRST_ICON_SIZE into the icon once the window's first frame is
// painted: the paint event is that frame's first, and the call queued from it runs after
// the frame has gone to the screen.
class LargerIconSizes : public QObject {
  public:
    LargerIconSizes(QWidget& window, std::filesystem::path icons_dir, QIcon icon)
        : QObject(&window), icons_dir(std::move(icons_dir)), icon(std::move(icon)) {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(this, [this] { add_larger_sizes(); }, Qt::QueuedConnection);
        }
        return false;
    }

  private:
    void add_larger_sizes() {
        const auto larger = std::upper_bound(ICON_SIZES.begin(), ICON_SIZES.end(), FIRST_ICON_SIZE);
        QApplication::setWindowIcon(
            load_window_icon(icons_dir, std::span<const int>(larger, ICON_SIZES.end()), icon));
        deleteLater();
    }

    std::filesystem::path icons_dir;
    QIcon icon;
};

}  // namespace

void set_window_icon(QWidget& window, const std::filesystem::path& icons_dir) {
    const auto first_end = std::upper_bound(ICON_SIZES.begin(), ICON_SIZES.end(), FIRST_ICON_SIZE);
    QIcon icon = load_window_icon(icons_dir, std::span<const int>(ICON_SIZES.begin(), first_end));
    QApplication::setWindowIcon(icon);
    new LargerIconSizes(window, icons_dir, std::move(icon));
}

}  // namespace calc
