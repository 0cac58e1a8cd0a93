// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace calc {

/// The window's background in the dark appearance, as 0xRRGGBB; the button images are drawn
/// to stand on it. Free of Qt, so the image generators read these colours too.
inline constexpr std::uint32_t WINDOW_BACKGROUND = 0x2d2d30;

/// @{
/// The key faces of the button images by colour role, as 0xRRGGBB; the application icon
/// draws its keys in the same colours.
inline constexpr std::uint32_t DIGIT_FACE = 0x424242;
inline constexpr std::uint32_t FUNCTION_FACE = 0x5a5a5a;
inline constexpr std::uint32_t OPERATOR_FACE = 0xd66b00;
inline constexpr std::uint32_t EQUALS_FACE = 0x3382e0;
inline constexpr std::uint32_t CLEAR_FACE = 0xcf463e;
/// @}

}  // namespace calc
