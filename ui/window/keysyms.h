// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

namespace calc {

/// The X11 name of a keysym, such as "Return", "KP_Enter", "asterisk" or "U0663".
/// With xkbcommon (X11 and Wayland) these are the names X11 gives; elsewhere only ASCII
/// letters and digits keep their own name and every other keysym of a character is named
/// "U" and its code point in hexadecimal, which is what the engine's key rules need.
/// @return the name; empty for a value without one
std::string keysym_name_of(std::uint32_t keysym);

/// The keysym that X11 assigns to a typed character: its code point for Latin-1, else
/// 0x01000000 plus the code point.
std::uint32_t keysym_of_character(char32_t character);

}  // namespace calc
