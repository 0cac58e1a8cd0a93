// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "ui/png_work.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

namespace calc {
namespace {

constexpr std::string_view SIGNATURE("\x89PNG\r\n\x1a\n", 8);

std::uint32_t big_endian(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

// Inflates one zlib stream piece by piece, only counting what it gives, and stops once
// that passes a limit.
class InflateCount {
  public:
    explicit InflateCount(std::uint64_t limit) : limit_(limit) {
        failed_ = inflateInit(&stream_) != Z_OK;
    }
    ~InflateCount() { inflateEnd(&stream_); }
    InflateCount(const InflateCount&) = delete;
    InflateCount& operator=(const InflateCount&) = delete;

    void feed(std::string_view input) {
        // A chunk is at most 2^31 - 1 bytes, within zlib's unsigned int.
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
        stream_.avail_in = static_cast<uInt>(input.size());
        while (!ended_ && !failed_ && !over()) {
            stream_.next_out = buffer_.data();
            stream_.avail_out = static_cast<uInt>(buffer_.size());
            const int result = inflate(&stream_, Z_NO_FLUSH);
            produced_ += buffer_.size() - stream_.avail_out;
            if (result == Z_STREAM_END) {
                ended_ = true;
            } else if (result == Z_BUF_ERROR) {
                break;  // no progress without more input
            } else if (result != Z_OK) {
                failed_ = true;  // the decoder reports a damaged stream itself
            } else if (stream_.avail_in == 0 && stream_.avail_out != 0) {
                break;
            }
        }
    }
    bool over() const { return produced_ > limit_; }
    bool ended() const { return ended_; }
    bool failed() const { return failed_; }
    std::uint64_t produced() const { return produced_; }

  private:
    z_stream stream_{};
    std::uint64_t limit_;
    std::uint64_t produced_ = 0;
    bool ended_ = false;
    bool failed_ = false;
    std::array<Bytef, 64 * 1024> buffer_{};
};

// The bytes of filtered scan lines that an image of this size needs, by the PNG
// standard: one filter byte and the packed pixels per line, per pass when interlaced.
std::uint64_t image_data_bytes(std::uint64_t width, std::uint64_t height, unsigned bits_per_pixel,
                               bool interlaced) {
    const auto lines = [&](std::uint64_t w, std::uint64_t h) {
        return w == 0 || h == 0 ? 0 : h * (1 + (w * bits_per_pixel + 7) / 8);
    };
    if (!interlaced) return lines(width, height);
    // Adam7: each pass's first column and row, and its steps.
    constexpr auto PASSES = std::to_array<std::array<std::uint64_t, 4>>({{0, 0, 8, 8},
                                                                         {4, 0, 8, 8},
                                                                         {0, 4, 4, 8},
                                                                         {2, 0, 4, 4},
                                                                         {0, 2, 2, 4},
                                                                         {1, 0, 2, 2},
                                                                         {0, 1, 1, 2}});
    std::uint64_t total = 0;
    for (const auto& [x, y, dx, dy] : PASSES) {
        const std::uint64_t w = width > x ? (width - x + dx - 1) / dx : 0;
        const std::uint64_t h = height > y ? (height - y + dy - 1) / dy : 0;
        total += lines(w, h);
    }
    return total;
}

// Bits per pixel of a valid colour type and bit depth; 0 for any other pair.
unsigned bits_per_pixel(unsigned colour, unsigned depth) {
    const auto depth_in = [depth](std::initializer_list<unsigned> allowed) {
        return std::find(allowed.begin(), allowed.end(), depth) != allowed.end();
    };
    switch (colour) {
        case 0: return depth_in({1, 2, 4, 8, 16}) ? depth : 0;      // grey
        case 2: return depth_in({8, 16}) ? 3 * depth : 0;          // RGB
        case 3: return depth_in({1, 2, 4, 8}) ? depth : 0;          // palette
        case 4: return depth_in({8, 16}) ? 2 * depth : 0;          // grey and alpha
        case 6: return depth_in({8, 16}) ? 4 * depth : 0;          // RGBA
        default: return 0;
    }
}

// Where the compressed stream of a zTXt, iTXt or iCCP chunk starts in its data; nothing
// when the chunk holds none (an uncompressed iTXt, or a malformed chunk, which the decoder
// reports).
std::optional<std::size_t> compressed_start(std::string_view type, std::string_view data) {
    const std::size_t keyword_end = data.find('\0');
    if (keyword_end == std::string_view::npos) return std::nullopt;
    if (type == "zTXt" || type == "iCCP") return keyword_end + 2;  // after the method byte
    // iTXt: compression flag, method, language, NUL, translated keyword, NUL, text.
    if (keyword_end + 2 >= data.size() || data[keyword_end + 1] != 1) return std::nullopt;
    const std::size_t language_end = data.find('\0', keyword_end + 3);
    if (language_end == std::string_view::npos) return std::nullopt;
    const std::size_t translated_end = data.find('\0', language_end + 1);
    if (translated_end == std::string_view::npos) return std::nullopt;
    return translated_end + 1;
}

}  // namespace

std::optional<std::string> png_refusal(std::string_view bytes, int max_edge) {
    if (bytes.substr(0, SIGNATURE.size()) != SIGNATURE) return "it is not a PNG image";
    // The header chunk comes first: length 13, "IHDR", width, height, bit depth, colour
    // type, compression, filter, interlacing.
    constexpr std::size_t HEADER_END = 8 + 8 + 13;
    if (bytes.size() < HEADER_END || big_endian(bytes, 8) != 13 || bytes.substr(12, 4) != "IHDR") {
        return "its PNG header is damaged";
    }
    const std::uint32_t width = big_endian(bytes, 16);
    const std::uint32_t height = big_endian(bytes, 20);
    const auto depth = static_cast<unsigned char>(bytes[24]);
    const auto colour = static_cast<unsigned char>(bytes[25]);
    const auto interlace = static_cast<unsigned char>(bytes[28]);
    const unsigned bits = bits_per_pixel(colour, depth);
    if (width == 0 || height == 0 || width > INT_MAX || height > INT_MAX || bits == 0 ||
        interlace > 1) {
        return "its PNG header is damaged";
    }
    const auto edge = static_cast<std::uint32_t>(max_edge);
    if (width > edge || height > edge) {
        return "the image is " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels, more than " + std::to_string(max_edge) + " x " +
               std::to_string(max_edge);
    }
    const std::uint64_t needed = image_data_bytes(width, height, bits, interlace == 1);
    InflateCount image(needed);
    std::uint64_t metadata = 0;
    // Every chunk up to IEND. libpng reports a cut-off file, a damaged chunk or stream, and
    // missing image data on standard error, outside the toolkit's messages, so these are
    // found here first.
    bool ended = false;
    for (std::size_t at = 8; !ended;) {
        if (at + 12 > bytes.size() || big_endian(bytes, at) > bytes.size() - at - 12) {
            return "the PNG file is cut off";
        }
        const std::uint32_t length = big_endian(bytes, at);
        const std::string_view type = bytes.substr(at + 4, 4);
        const std::string_view data = bytes.substr(at + 8, length);
        const std::string_view checked = bytes.substr(at + 4, std::size_t{4} + length);
        const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(checked.data()),
                                static_cast<uInt>(checked.size()));
        if (crc != big_endian(bytes, at + 8 + length)) {
            return "its " + std::string(type) + " chunk is damaged (wrong checksum)";
        }
        if (type == "IDAT") {
            image.feed(data);
            if (image.over()) {
                return "its image data inflates to more than the " + std::to_string(needed) +
                       " bytes that a " + std::to_string(width) + " x " + std::to_string(height) +
                       " image needs";
            }
        } else if (type == "zTXt" || type == "iTXt" || type == "iCCP") {
            if (const std::optional<std::size_t> start = compressed_start(type, data);
                start && *start <= data.size()) {
                InflateCount text(MAX_PNG_METADATA_BYTES - metadata);
                text.feed(data.substr(*start));
                if (text.over()) {
                    return "its compressed text and colour profile inflate to more than " +
                           std::to_string(MAX_PNG_METADATA_BYTES) + " bytes";
                }
                metadata += text.produced();
            }
        }
        ended = type == "IEND";
        at += std::size_t{12} + length;
    }
    if (image.failed()) return "its image data is damaged";
    if (image.produced() < needed || !image.ended()) {
        return "its image data ends before the image does";
    }
    return std::nullopt;
}

}  // namespace calc
