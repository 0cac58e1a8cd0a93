// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "ui/button.h"

#include <QIcon>
#include <QImage>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "platform/startup_error.h"
#include "ui/file_bytes.h"

namespace calc {
namespace {

// No hover rule on purpose: the look stays the same while the pointer is over a button.
// The faint plate while pressed is the only click feedback.
constexpr auto BUTTON_STYLE =
    "QPushButton { border: none; background: transparent; padding: 0px; }"
    " QPushButton:pressed { background: rgba(255, 255, 255, 28); border-radius: 8px; }";

}  // namespace

Button::Button(std::string identifier, const QPixmap& image, const QString& accessible_name,
               QWidget* parent)
    : QPushButton(parent), id(std::move(identifier)) {
    setObjectName(QString::fromStdString("button_" + id));
    setFlat(true);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAccessibleName(accessible_name);
    setIcon(QIcon(image));
    setIconSize(image.deviceIndependentSize().toSize());
}

QSize Button::sizeHint() const { return iconSize(); }

QString Button::style_sheet() { return QString::fromLatin1(BUTTON_STYLE); }

QImage load_button_image(const std::filesystem::path& file, double size, qreal device_pixel_ratio) {
    std::string why;
    std::optional<QImage> image = read_image_file(file, why);
    if (!image) throw StartupError("Cannot read the button image " + file.string() + ": " + why);
    const int edge = static_cast<int>(std::lround(size * device_pixel_ratio));
    QImage scaled = image->scaled(edge, edge, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(device_pixel_ratio);
    return scaled;
}

}  // namespace calc
