// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
//
// Arbitrary bytes for the chunk walk in front of Qt's PNG reader, which must refuse them or
// pass them only within its bounds, checked by an independent reading of the chunks. Random
// bytes rarely get past the chunks' checksums, so an input whose first byte is even is a
// file whose checksums are then set right.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ui/images/png_chunks.h"

namespace {

constexpr std::uint32_t MAX_EDGE = 1024;

void require(bool condition) {
    if (!condition) std::abort();
}

void put_big_endian(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

std::uint32_t big_endian(std::string_view bytes, std::size_t at) {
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

// What a passed file must be: a header within the edge, whole chunks up to an IEND, image
// data within its bound and at most MAX_PNG_METADATA_BYTES in zTXt and iCCP chunks. Returns
// where the IEND chunk starts.
std::size_t check_passed(std::string_view file) {
    require(file.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8));
    require(file.size() >= 33 && file.substr(12, 4) == "IHDR" && big_endian(file, 8) == 13);
    const auto byte = [file](std::size_t at) { return static_cast<unsigned char>(file[at]); };
    const calc::PngHeader header{big_endian(file, 16), big_endian(file, 20), byte(24), byte(25),
                                 byte(28) == 1};
    require(header.width >= 1 && header.width <= MAX_EDGE);
    require(header.height >= 1 && header.height <= MAX_EDGE);
    std::uint64_t image_data = 0;
    std::uint64_t metadata = 0;
    for (std::size_t at = 8;;) {
        require(at + 12 <= file.size());
        const std::uint32_t length = big_endian(file, at);
        require(length <= file.size() - at - 12);
        const std::string_view type = file.substr(at + 4, 4);
        if (type == "IEND") {
            require(image_data > 0 && image_data <= calc::max_image_data_bytes(header));
            require(metadata <= calc::MAX_PNG_METADATA_BYTES);
            return at;
        }
        if (type == "IDAT") image_data += length;
        if (type == "zTXt" || type == "iCCP") metadata += length;
        at += 12 + std::size_t{length};
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::string file(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0) file = with_checksums(std::move(file));
    const std::optional<std::string> fault = calc::check_png_chunks(file, MAX_EDGE);
    if (fault) {
        require(!fault->empty());
        return 0;
    }
    const std::size_t end = check_passed(file);
    // The same file without its IEND chunk is cut off.
    require(calc::check_png_chunks(std::string_view(file).substr(0, end), MAX_EDGE).has_value());
    return 0;
}
