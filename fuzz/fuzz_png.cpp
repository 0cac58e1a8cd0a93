// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
//
// Arbitrary bytes for the program's PNG decoder, which must refuse or decode them within
// its bounds, write only inside the room it asked for, and give premultiplied pixels. Random
// bytes rarely get past the chunks' checksums or inflate, so the input is read one of two
// ways, by its first byte: as a file whose chunk checksums are then set right, or as a
// header (size, bit depth, colour type, interlacing), a palette and tRNS chunk, and the
// image data before compression.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "ui/png_work.h"

namespace {

// Small enough that every image fits in memory many times over.
constexpr int MAX_EDGE = 512;

void put_big_endian(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

std::uint32_t big_endian(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Sets every whole chunk's checksum right.
std::string with_checksums(std::string file) {
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::uint32_t length = big_endian(file, at);
        if (length > file.size() - at - 12) break;
        put_big_endian(file, at + 8 + length,
                       static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(file.data() + at + 4),
                                                        length + 4)));
        at += 12 + std::size_t{length};
    }
    return file;
}

std::string chunk(const char* type, std::string_view data) {
    std::string out(4, '\0');
    put_big_endian(out, 0, static_cast<std::uint32_t>(data.size()));
    out += type;
    out += data;
    out += std::string(4, '\0');
    return out;
}

// A file from a header, an optional palette and tRNS chunk, and uncompressed image data.
std::string built(std::string_view input) {
    if (input.size() < 8) return {};
    std::string header(13, '\0');
    put_big_endian(header, 0, 1 + static_cast<unsigned char>(input[0]) % 40);
    put_big_endian(header, 4, 1 + static_cast<unsigned char>(input[1]) % 40);
    header[8] = input[2];                          // bit depth
    header[9] = input[3];                          // colour type
    header[12] = static_cast<char>(input[4] & 1);  // interlacing
    const std::size_t palette = static_cast<unsigned char>(input[5]) % 4 * 48;
    const std::size_t transparency = static_cast<unsigned char>(input[6]) % 8;
    input.remove_prefix(7);
    std::string file = std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header);
    if (palette > 0 && input.size() >= palette) {
        file += chunk("PLTE", input.substr(0, palette));
        input.remove_prefix(palette);
    }
    if (transparency > 0 && input.size() >= transparency) {
        file += chunk("tRNS", input.substr(0, transparency));
        input.remove_prefix(transparency);
    }
    uLongf packed_size = compressBound(static_cast<uLong>(input.size()));
    std::string packed(packed_size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &packed_size,
             reinterpret_cast<const Bytef*>(input.data()), static_cast<uLong>(input.size()));
    packed.resize(packed_size);
    return with_checksums(file + chunk("IDAT", packed) + chunk("IEND", {}));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t input_size) {
    if (input_size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(input) + 1, input_size - 1);
    const std::string file = input[0] % 2 == 0 ? with_checksums(std::string(rest)) : built(rest);
    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
    const auto room = [&](int w, int h, std::size_t& stride) -> std::uint32_t* {
        if (w <= 0 || h <= 0 || w > MAX_EDGE || h > MAX_EDGE || !pixels.empty()) std::abort();
        width = w;
        height = h;
        stride = static_cast<std::size_t>(w);
        pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0x12345678u);
        return pixels.data();
    };
    const auto fault = calc::decode_png(file, MAX_EDGE, room);
    if (!fault) {
        if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
            std::abort();
        }
        for (const std::uint32_t pixel : pixels) {
            const std::uint32_t alpha = pixel >> 24;
            if (((pixel >> 16) & 0xff) > alpha || ((pixel >> 8) & 0xff) > alpha ||
                (pixel & 0xff) > alpha) {
                std::abort();  // not premultiplied, or a pixel never written
            }
        }
    }
    return 0;
}
