// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
//
// Draws the application icon as one PNG per size into a folder, each named by its
// edge length in pixels (16.png ... 256.png).
//
//   draw-icon [OUTPUT_DIR]
//
// OUTPUT_DIR defaults to the source tree's packaging/icons/. Every size is drawn
// on its own pixel grid rather than scaled from the largest, so the small ones
// keep sharp edges between the keys.

#include <QtCore/QDir>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "ui/window/window_colours.h"

#ifndef CALC_ICON_SIZES
#error "CALC_ICON_SIZES (the icon sizes, from packaging/names.cmake) is unset"
#endif

#ifndef CALC_ICONS_DIR
#define CALC_ICONS_DIR "packaging/icons"
#endif

namespace calc {
namespace {

// The sizes a desktop asks the hicolor theme for most, up to the largest that a software
// centre shows: the list of packaging/names.cmake, which the install rules and the
// program read too.
constexpr std::array ICON_SIZES{CALC_ICON_SIZES};

// The window's colours: a dark body, a light display line, grey digit keys,
// the orange operator column and the blue equals key of the button images.
constexpr QRgb BODY = 0xff2b2b2b;
constexpr QRgb DISPLAY = 0xffe8e8e8;
constexpr QRgb DIGIT = 0xff000000 | FUNCTION_FACE;
constexpr QRgb OPERATOR = 0xff000000 | OPERATOR_FACE;
constexpr QRgb EQUALS = 0xff000000 | EQUALS_FACE;

// Key rows and columns shown: fewer than the window's six by four, so that
// each key stays at least two pixels wide at 16 px.
constexpr int ROWS = 3;
constexpr int COLS = 3;

// Rounds a length in icon units to whole pixels, at least one.
double snap(double length) { return std::max(1.0, std::round(length)); }

QImage draw_icon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    const double s = size;
    const double margin = snap(s * 0.06);
    const QRectF body(margin, margin, s - 2 * margin, s - 2 * margin);
    painter.setBrush(QColor::fromRgba(BODY));
    painter.drawRoundedRect(body, s * 0.16, s * 0.16);

    const double pad = snap(s * 0.08);
    const double gap = snap(s * 0.05);
    const QRectF inner = body.adjusted(pad, pad, -pad, -pad);
    const double display_h = snap(inner.height() * 0.22);
    painter.setBrush(QColor::fromRgba(DISPLAY));
    painter.drawRoundedRect(QRectF(inner.left(), inner.top(), inner.width(), display_h), s * 0.03,
                            s * 0.03);

    const double keys_top = inner.top() + display_h + gap;
    const double key_w = (inner.width() - (COLS - 1) * gap) / COLS;
    const double key_h = (inner.bottom() - keys_top - (ROWS - 1) * gap) / ROWS;
    for (int row = 0; row < ROWS; ++row) {
        for (int col = 0; col < COLS; ++col) {
            const bool last_col = col == COLS - 1;
            const QRgb colour = !last_col ? DIGIT : row == ROWS - 1 ? EQUALS : OPERATOR;
            painter.setBrush(QColor::fromRgba(colour));
            const QRectF key(inner.left() + col * (key_w + gap), keys_top + row * (key_h + gap),
                             key_w, key_h);
            painter.drawRoundedRect(key, s * 0.025, s * 0.025);
        }
    }
    return image;
}

int run(const QStringList& arguments) {
    const QString folder = arguments.size() > 1 ? arguments[1] : QStringLiteral(CALC_ICONS_DIR);
    if (arguments.size() > 2 || !QDir().mkpath(folder)) {
        std::fprintf(stderr, "usage: draw-icon [OUTPUT_DIR]\n");
        return 2;
    }
    for (int size : ICON_SIZES) {
        const QString file = QDir(folder).filePath(QString::number(size) + QStringLiteral(".png"));
        if (!draw_icon(size).save(file, "PNG")) {
            std::fprintf(stderr, "draw-icon: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}

}  // namespace
}  // namespace calc

int main(int argc, char** argv) {
    // Drawing needs no screen; the offscreen platform works on a build machine without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    return calc::run(QGuiApplication::arguments());
}
