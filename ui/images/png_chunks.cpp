// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
//
// A walk over the chunks in front of Qt's PNG reader. The reader inflates whatever the
// chunks hold (libpng inflates text and colour profiles of up to 8 MB each as it reads the
// header), so the walk bounds what there is to inflate by the compressed sizes alone.
#include "ui/images/png_chunks.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <span>

namespace calc {
namespace {

constexpr std::string_view SIGNATURE("\x89PNG\r\n\x1a\n", 8);

// PNG's largest chunk length and width or height.
constexpr std::uint32_t MAX_PNG_NUMBER = 0x7fffffff;

std::uint32_t big_endian(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

// Bits per pixel for a colour type and depth that PNG allows together; 0 for any other.
unsigned pixel_bits(unsigned colour, unsigned depth) {
    const auto depth_in = [depth](std::initializer_list<unsigned> allowed) {
        return std::find(allowed.begin(), allowed.end(), depth) != allowed.end();
    };
    switch (colour) {
        case 0: return depth_in({1, 2, 4, 8, 16}) ? depth : 0;  // grey
        case 2: return depth_in({8, 16}) ? 3 * depth : 0;       // RGB
        case 3: return depth_in({1, 2, 4, 8}) ? depth : 0;      // palette
        case 4: return depth_in({8, 16}) ? 2 * depth : 0;       // grey and alpha
        case 6: return depth_in({8, 16}) ? 4 * depth : 0;       // RGBA
        default: return 0;
    }
}

std::string pixels_text(std::uint32_t width, std::uint32_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

std::optional<std::string> read_header(std::string_view data, std::uint32_t max_edge,
                                       PngHeader& header) {
    if (data.size() != 13) return "its PNG header is damaged";
    const auto byte = [data](std::size_t at) { return static_cast<unsigned char>(data[at]); };
    header = {big_endian(data, 0), big_endian(data, 4), byte(8), byte(9), byte(12) == 1};
    // Compression and filter method 0 are the only ones PNG defines, interlacing 0 and 1.
    if (header.width == 0 || header.height == 0 || header.width > MAX_PNG_NUMBER ||
        header.height > MAX_PNG_NUMBER || pixel_bits(header.colour, header.depth) == 0 ||
        byte(10) != 0 || byte(11) != 0 || byte(12) > 1) {
        return "its PNG header is damaged";
    }
    if (header.width > max_edge || header.height > max_edge) {
        return "the image is " + pixels_text(header.width, header.height) +
               " pixels, more than " + pixels_text(max_edge, max_edge);
    }
    return std::nullopt;
}

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Whether a chunk holds a compressed stream other than the image's. An iTXt chunk says so
// in the flag after its keyword; one too short to say counts as compressed.
bool is_compressed_metadata(std::string_view type, std::string_view data) {
    if (type == "zTXt" || type == "iCCP") return true;
    if (type != "iTXt") return false;
    const std::size_t keyword_end = data.find('\0');
    return keyword_end == std::string_view::npos || keyword_end + 1 >= data.size() ||
           data[keyword_end + 1] != 0;
}

}  // namespace

std::uint64_t max_image_data_bytes(const PngHeader& header) {
    // Adam7's passes: first column, first line, column step, line step.
    static constexpr std::array<std::array<std::uint64_t, 4>, 7> ADAM7{
        {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}};
    static constexpr std::array<std::array<std::uint64_t, 4>, 1> PLAIN{{{0, 0, 1, 1}}};
    const std::uint64_t bits = pixel_bits(header.colour, header.depth);
    std::uint64_t lines = 0;
    using Passes = std::span<const std::array<std::uint64_t, 4>>;
    for (const auto& [x0, y0, dx, dy] : header.interlaced ? Passes(ADAM7) : Passes(PLAIN)) {
        const std::uint64_t width = header.width > x0 ? (header.width - x0 + dx - 1) / dx : 0;
        const std::uint64_t height = header.height > y0 ? (header.height - y0 + dy - 1) / dy : 0;
        if (width > 0) lines += height * (1 + (width * bits + 7) / 8);
    }
    return lines + lines / 8 + 1024;
}

std::optional<std::string> check_png_chunks(std::string_view bytes, std::uint32_t max_edge) {
    if (!bytes.starts_with(SIGNATURE)) return "it is not a PNG image";
    PngHeader header;
    std::uint64_t image_data_limit = 0;
    std::uint64_t image_data = 0;
    std::uint64_t metadata = 0;
    bool palette = false;
    bool image_data_ended = false;  // a chunk other than IDAT followed the image data
    for (std::size_t at = SIGNATURE.size();;) {
        const bool first = at == SIGNATURE.size();
        const std::string damaged = first ? "its PNG header is damaged" : "the PNG file is cut off";
        if (bytes.size() - at < 12 || big_endian(bytes, at) > bytes.size() - at - 12) return damaged;
        const std::uint32_t length = big_endian(bytes, at);
        const std::string_view type = bytes.substr(at + 4, 4);
        const std::string_view data = bytes.substr(at + 8, length);
        const std::string_view checked = bytes.substr(at + 4, std::size_t{4} + length);
        const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(checked.data()),
                                static_cast<uInt>(checked.size()));
        if (crc != big_endian(bytes, at + 8 + length)) {
            return "its " + std::string(type) + " chunk is damaged (wrong checksum)";
        }
        if (length > MAX_PNG_NUMBER || !std::all_of(type.begin(), type.end(), is_letter)) {
            return first ? damaged : "a chunk's length or type is damaged";
        }
        at += std::size_t{12} + length;
        if (first != (type == "IHDR")) {
            return first ? damaged : "its PNG header is damaged (a second IHDR chunk)";
        }
        image_data_ended = image_data_ended || (image_data > 0 && type != "IDAT");
        if (type == "IHDR") {
            if (std::optional<std::string> fault = read_header(data, max_edge, header)) return fault;
            image_data_limit = max_image_data_bytes(header);
        } else if (type == "PLTE") {
            if (palette || image_data > 0) return "its PLTE chunk is out of place";
            // Grey images have none; at most 256 colours of three bytes.
            if (header.colour == 0 || header.colour == 4 || length == 0 || length % 3 != 0 ||
                length > 3 * 256) {
                return "its PLTE chunk is damaged";
            }
            palette = true;
        } else if (type == "IDAT") {
            if (header.colour == 3 && !palette) return "it has no palette before its image data";
            if (image_data_ended) return "its image data is split by other chunks";
            image_data += length;
            if (image_data > image_data_limit) {
                return "its image data is more than the " + std::to_string(image_data_limit) +
                       " bytes that a " + pixels_text(header.width, header.height) +
                       " image of its kind can take";
            }
        } else if (type == "IEND") {
            // Bytes after IEND are no part of the image; decoders never read them.
            if (image_data == 0) return "it has no image data";
            return std::nullopt;
        } else if (is_compressed_metadata(type, data)) {
            metadata += length;
            if (metadata > MAX_PNG_METADATA_BYTES) {
                return "its compressed text and colour profile are more than " +
                       std::to_string(MAX_PNG_METADATA_BYTES) + " bytes";
            }
        } else if ((type[0] & 0x20) == 0) {
            // An upper-case first letter marks a chunk that a decoder must understand.
            return "it needs a kind of chunk that is not part of PNG (" + std::string(type) + ")";
        }
    }
}

}  // namespace calc
