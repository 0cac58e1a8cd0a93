// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "ui/window_icon.h"

#include <QImage>
#include <QPixmap>
#include <array>
#include <optional>
#include <string>

#include "ui/file_bytes.h"

#ifndef CALC_ICON_SIZES
#error "CALC_ICON_SIZES (the shipped icon sizes, from packaging/names.cmake) is unset"
#endif

namespace calc {
namespace {

// Builds the window icon from one PNG per entry of a size list fixed at compile time, the same
// list that icon_sizes() hands out.
constexpr std::array ICON_SIZES{CALC_ICON_SIZES};

}  // namespace

// The span views an array with static storage, so it stays valid for the whole run.
std::span<const int> icon_sizes() { return ICON_SIZES; }

QIcon load_window_icon(const std::filesystem::path& icons_dir) {
    QIcon icon;
    for (const int size : ICON_SIZES) {
        // Not read after the call, so a size that fails is skipped without a report.
        std::string why;
        const std::optional<QImage> image =
            read_image_file(icons_dir / (std::to_string(size) + ".png"), why);
        if (image) icon.addPixmap(QPixmap::fromImage(*image));
    }
    return icon;
}

}  // namespace calc
