// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include <xkbcommon/xkbcommon.h>

#include <array>

#include "ui/window/keysyms.h"

namespace calc {

std::string keysym_name_of(std::uint32_t keysym) {
    std::array<char, 64> buffer{};
    // The library returns -1 for an invalid keysym, so that becomes the empty name.
    if (xkb_keysym_get_name(keysym, buffer.data(), buffer.size()) <= 0) return {};
    return buffer.data();
}

// A code point that has no keysym gives 0, XKB_KEY_NoSymbol.
std::uint32_t keysym_of_character(char32_t character) { return xkb_utf32_to_keysym(character); }

}  // namespace calc
