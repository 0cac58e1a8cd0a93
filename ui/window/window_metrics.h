// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>

#include "settings/settings.h"
#include "ui/window/buttons_config.h"

/// The window's geometry as functions of its width, free of Qt so that the window, the
/// bare-window benchmark and the tools that place clicks compute it the same way. Widths,
/// heights and lengths are in pixels; a window width handed to these functions is > 0.
namespace calc::metrics {

/// Window height divided by window width.
inline constexpr double ASPECT_RATIO = 1.7;
/// Space between each frame and the window's edges, in pixels; twice this lies between
/// the display frame and the button frame.
inline constexpr int FRAME_MARGIN = 10;
/// Space between the display frame and the display field, left and right.
inline constexpr int DISPLAY_PAD_X = 10;
/// Space between the display frame and the display field, above and below.
inline constexpr int DISPLAY_PAD_Y = 5;
/// Window width divided by the edge of a button image.
inline constexpr double WIDTH_PER_BUTTON = 5.5;
/// Display font size divided by window width.
inline constexpr double FONT_PER_WIDTH = 0.09;
/// Display field height divided by the display font size.
inline constexpr double FIELD_PER_FONT = 1.8;

/// A rectangle in whole pixels, in the window's coordinates: `x` and `y` its top-left
/// corner, `width` and `height` >= 0.
struct Rect {
    int x;
    int y;
    int width;
    int height;

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

/// The window height for a width: width x ASPECT_RATIO, truncated.
constexpr int window_height(int width) { return static_cast<int>(width * ASPECT_RATIO); }

/// The edge of every button image, not rounded: width / WIDTH_PER_BUTTON.
constexpr double button_size(int width) { return width / WIDTH_PER_BUTTON; }

/// The display font size in pixels: the whole part of width x FONT_PER_WIDTH, the product
/// taken in double precision (at every width the settings allow, the exact product rounded
/// down).
constexpr int display_font_size(int width) { return static_cast<int>(width * FONT_PER_WIDTH); }

/// The display field's height, not rounded: the font size x FIELD_PER_FONT.
constexpr double field_height(int width) { return display_font_size(width) * FIELD_PER_FONT; }

/// The display field's height in whole pixels: field_height rounded half up.
constexpr int field_height_pixels(int width) { return static_cast<int>(field_height(width) + 0.5); }

/// The display frame: the field with its padding, FRAME_MARGIN inside the window's top,
/// left and right edges.
constexpr Rect display_frame(int width) {
    return {FRAME_MARGIN, FRAME_MARGIN, width - 2 * FRAME_MARGIN,
            field_height_pixels(width) + 2 * DISPLAY_PAD_Y};
}

/// The display field, inside the display frame's padding.
constexpr Rect display_field(int width) {
    const Rect frame = display_frame(width);
    return {frame.x + DISPLAY_PAD_X, frame.y + DISPLAY_PAD_Y, frame.width - 2 * DISPLAY_PAD_X,
            field_height_pixels(width)};
}

/// The button frame: all the height below the display frame, 2 x FRAME_MARGIN under it,
/// FRAME_MARGIN inside the window's other edges.
constexpr Rect button_frame(int width) {
    const Rect above = display_frame(width);
    const int top = above.y + above.height + 2 * FRAME_MARGIN;
    return {FRAME_MARGIN, top, width - 2 * FRAME_MARGIN, window_height(width) - top - FRAME_MARGIN};
}

/// Where the k-th of n equal shares of a length begins, as Qt's grid layout cuts a length
/// among rows or columns of equal stretch: each share is length / n in 1/256 pixel,
/// truncated, and each boundary is the running sum rounded half up. The shares tile the
/// length and differ by at most one pixel; the window test holds this to the real grid.
/// @param length the length in pixels, >= 0
/// @param k the share, 0 <= k <= n (n gives the length's end)
/// @param n the number of shares, 0 < n < 128
/// @return the share's first pixel, counted from the length's start
constexpr int share_start(int length, int k, int n) {
    const long long share = 256LL * length / n;
    return static_cast<int>((k * share + 128) / 256);
}

/// The cell of a button: the button frame cut into GRID_ROWS equal rows and GRID_COLS
/// equal columns (buttons_config.h). Requires 0 <= `row` < GRID_ROWS and
/// 0 <= `col` < GRID_COLS.
constexpr Rect button_cell(int width, int row, int col) {
    const Rect frame = button_frame(width);
    const int left = share_start(frame.width, col, GRID_COLS);
    const int top = share_start(frame.height, row, GRID_ROWS);
    return {frame.x + left, frame.y + top, share_start(frame.width, col + 1, GRID_COLS) - left,
            share_start(frame.height, row + 1, GRID_ROWS) - top};
}

/// The smallest width that a window is scaled down to when its width from the settings
/// would not fit the screen: a screen too small even for this is not helped by less.
inline constexpr int MIN_FITTED_W = settings::MIN_W / 2;

/// Room kept for the window frame that the window system adds, which is not known before
/// the window shows: a title bar and a border below, and a border on either side.
inline constexpr int FRAME_ALLOWANCE_X = 16;
inline constexpr int FRAME_ALLOWANCE_Y = 48;

/// The width of a window that fits an area: the largest width up to `width` whose window,
/// with its frame's allowance, fits `area_width` x `area_height`, but not below
/// MIN_FITTED_W. The height follows from the width, so the window keeps its shape.
constexpr int fitted_width(int width, int area_width, int area_height) {
    int fitted = std::min(width, area_width - FRAME_ALLOWANCE_X);
    while (fitted > MIN_FITTED_W && window_height(fitted) > area_height - FRAME_ALLOWANCE_Y)
        --fitted;
    return std::max(fitted, std::min(width, MIN_FITTED_W));
}

// Every button image fits its cell at every width the window can have: its edge is no
// larger than any row's height or any column's width. Scaling rounds the edge to whole
// pixels of the screen, so it may come to button_size rounded up.
static_assert(
    [] {
        for (int width = MIN_FITTED_W; width <= settings::MAX_W; ++width) {
            const double size = button_size(width);
            const int edge = static_cast<int>(size) + (static_cast<int>(size) < size ? 1 : 0);
            for (int row = 0; row < GRID_ROWS; ++row) {
                if (edge > button_cell(width, row, 0).height) return false;
            }
            for (int col = 0; col < GRID_COLS; ++col) {
                if (edge > button_cell(width, 0, col).width) return false;
            }
        }
        return true;
    }(),
    "a button image is larger than its cell at some window width");

}  // namespace calc::metrics
