// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "text/utf8.h"

namespace calc {
namespace {

bool is_continuation(unsigned char byte) noexcept { return (byte & 0xC0) == 0x80; }

}  // namespace

char32_t next_code_point(std::string_view& text) noexcept {
    const auto lead = static_cast<unsigned char>(text.front());
    if (lead < 0x80) {
        text.remove_prefix(1);
        return lead;
    }
    // Strict decoding (no overlong forms, surrogates or values past U+10FFFF): whatever
    // fails consumes exactly one byte, so a scan always advances and never reads past
    // the end, and the rest of the text is still decoded from the next byte on.
    std::size_t length = 0;
    char32_t c = 0;
    char32_t min = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1Fu;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0Fu;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07u;
        min = 0x10000;
    } else {
        text.remove_prefix(1);
        return INVALID_CODE_POINT;
    }
    if (text.size() < length) {
        text.remove_prefix(1);
        return INVALID_CODE_POINT;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (!is_continuation(byte)) {
            text.remove_prefix(1);
            return INVALID_CODE_POINT;
        }
        c = (c << 6) | (byte & 0x3Fu);
    }
    if (c < min || c > MAX_CODE_POINT || (c >= 0xD800 && c <= 0xDFFF)) {
        text.remove_prefix(1);
        return INVALID_CODE_POINT;
    }
    text.remove_prefix(length);
    return c;
}

std::size_t code_point_count(std::string_view text) noexcept {
    std::size_t count = 0;
    while (!text.empty()) {
        next_code_point(text);
        ++count;
    }
    return count;
}

std::size_t tail_bytes(std::string_view text, std::size_t count) noexcept {
    // Decoding only runs forwards: a backward scan could split invalid bytes into code
    // points differently from every other reader of the same text.
    const std::size_t total = code_point_count(text);
    if (count >= total) return text.size();
    std::string_view rest = text;
    for (std::size_t skip = total - count; skip > 0; --skip) next_code_point(rest);
    return rest.size();
}

}  // namespace calc
