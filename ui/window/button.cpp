// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "ui/window/button.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "platform/startup_error.h"
#include "ui/images/file_bytes.h"

namespace calc {
namespace {

// The faint plate while pressed is the only click feedback; nothing changes on hover.
const QColor PRESSED_PLATE(255, 255, 255, 28);
// Corner radius in device-independent pixels, used both across and down so that the corners are
// round.
constexpr qreal PLATE_RADIUS = 8;

}  // namespace

// `identifier` is moved into `id`, so the body has to read `id`; the parameter is empty or
// unspecified by then. `image` in the body is the parameter, not the member.
Button::Button(std::string identifier, const QPixmap& image, const QString& accessible_name,
               QWidget* parent)
    : QPushButton(parent), id(std::move(identifier)), image(image) {
    setObjectName(QString::fromStdString("button_" + id));
    setFlat(true);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAccessibleName(accessible_name);
    // The icon size is the one source for both size hints and for the centring in `paintEvent`. A
    // pixmap 96 pixels wide with a device pixel ratio of 2 gives 48.
    setIconSize(image.deviceIndependentSize().toSize());
}

QSize Button::sizeHint() const { return iconSize(); }

QSize Button::minimumSizeHint() const { return iconSize(); }

void Button::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    if (isDown()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(PRESSED_PLATE);
        painter.drawRoundedRect(QRectF(rect()), PLATE_RADIUS, PLATE_RADIUS);
    }
    // Whole-number division puts an odd spare pixel on the right or bottom: a width of 101 with a
    // 48 wide icon leaves 26 on the left and 27 on the right.
    const QSize size = iconSize();
    painter.drawPixmap(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size),
                       image);
}

QImage load_button_image(const std::filesystem::path& file, double size, qreal device_pixel_ratio) {
    // The edge is in device pixels: a size of 45.5 at a ratio of 1.5 is 68.25, so 68.
    const int edge = static_cast<int>(std::lround(size * device_pixel_ratio));
    std::string why;
    std::optional<QImage> image = read_image_file(file, why, QSize(edge, edge));
    if (!image) throw StartupError("Cannot read the button image " + file.string() + ": " + why);
    // Without the ratio, the image's device-independent size would be its raw pixel count, and the
    // button would come out too large on a dense screen.
    image->setDevicePixelRatio(device_pixel_ratio);
    return *std::move(image);
}

}  // namespace calc
