// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
//
// Keysym names without xkbcommon, for platforms whose keys carry no X11 keysym.
#include <array>
#include <cstdio>

#include "text/utf8.h"
#include "ui/window/keysyms.h"

namespace calc {
namespace {

constexpr std::uint32_t UNICODE_KEYSYM_OFFSET = 0x01000000;

bool is_ascii_alnum(std::uint32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::string keysym_name_of(std::uint32_t keysym) {
    if (is_ascii_alnum(keysym)) return std::string(1, static_cast<char>(keysym));
    const std::uint32_t code_point =
        keysym >= UNICODE_KEYSYM_OFFSET ? keysym - UNICODE_KEYSYM_OFFSET : keysym;
    if (code_point == 0 || code_point > MAX_CODE_POINT) return {};
    std::array<char, 16> name{};
    std::snprintf(name.data(), name.size(), "U%04X", static_cast<unsigned>(code_point));
    return name.data();
}

std::uint32_t keysym_of_character(char32_t character) {
    const auto c = static_cast<std::uint32_t>(character);
    return c <= 0xFF ? c : UNICODE_KEYSYM_OFFSET + c;
}

}  // namespace calc
