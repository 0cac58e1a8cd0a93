// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace calc {

/// The window's background in the dark appearance, as 0xRRGGBB; the button images are drawn
/// to stand on it. Free of Qt, so the image generator reads it too.
inline constexpr std::uint32_t WINDOW_BACKGROUND = 0x2d2d30;

}  // namespace calc
