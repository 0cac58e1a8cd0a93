// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
//
// The program's own PNG decoder, over zlib. Qt's reader inflated every image a second time
// after the checks that bound its work, and libpng under it writes its own "libpng error"
// lines on standard error for faults that only decoding finds; here one pass checks and
// decodes, and every fault is a reason.
#include "ui/png_work.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

#include "ui/png_lines.h"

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
                failed_ = true;
            } else if (stream_.avail_in == 0 && stream_.avail_out != 0) {
                break;
            }
        }
    }
    bool over() const { return produced_ > limit_; }
    std::uint64_t produced() const { return produced_; }

  private:
    z_stream stream_{};
    std::uint64_t limit_;
    std::uint64_t produced_ = 0;
    bool ended_ = false;
    bool failed_ = false;
    std::array<Bytef, 16 * 1024> buffer_{};
};

// The image data: the IDAT chunks' contents read as one zlib stream, inflated on demand.
class ImageStream {
  public:
    enum class Read { Whole, Short, Damaged };

    explicit ImageStream(const std::vector<std::string_view>& pieces) : pieces_(pieces) {
        damaged_ = inflateInit(&stream_) != Z_OK;
    }
    ~ImageStream() { inflateEnd(&stream_); }
    ImageStream(const ImageStream&) = delete;
    ImageStream& operator=(const ImageStream&) = delete;

    // Fills `out` with the stream's next `size` bytes (at most a line, within uInt).
    Read read(Bytef* out, std::size_t size) {
        stream_.next_out = out;
        stream_.avail_out = static_cast<uInt>(size);
        while (stream_.avail_out > 0) {
            if (damaged_) return Read::Damaged;
            if (ended_) return Read::Short;
            if (stream_.avail_in == 0) {
                if (next_ == pieces_.size()) return Read::Short;
                const std::string_view piece = pieces_[next_++];
                stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
                stream_.avail_in = static_cast<uInt>(piece.size());
            }
            const int result = inflate(&stream_, Z_NO_FLUSH);
            if (result == Z_STREAM_END) {
                ended_ = true;
            } else if (result != Z_OK && !(result == Z_BUF_ERROR && stream_.avail_in == 0)) {
                damaged_ = true;
            }
        }
        return Read::Whole;
    }

    enum class End { Clean, TooMuch, Short, Damaged };

    // Whether the stream ends where the image does: no byte more, and its end and
    // checksum read. Only the first byte past the image is ever inflated.
    End end() {
        Bytef extra = 0;
        switch (read(&extra, 1)) {
            case Read::Whole: return End::TooMuch;
            case Read::Damaged: return End::Damaged;
            case Read::Short: break;
        }
        return ended_ ? End::Clean : End::Short;
    }

  private:
    const std::vector<std::string_view>& pieces_;
    std::size_t next_ = 0;
    z_stream stream_{};
    bool ended_ = false;
    bool damaged_ = false;
};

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
// when the chunk holds none (an uncompressed iTXt, or a malformed chunk, which is then
// not read at all).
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

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// What the chunks say beyond the header: the image data's pieces and the colours.
struct Chunks {
    std::vector<std::string_view> image_data;
    std::string_view palette;
    bool palette_first = false;  // the palette came before the image data
    std::string_view transparency;
};

// Walks every chunk up to IEND, checking its layout, checksum and type, and the inflated
// size of the text and colour profile.
std::optional<std::string> read_chunks(std::string_view bytes, Chunks& chunks) {
    std::uint64_t metadata = 0;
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
        if (!std::all_of(type.begin(), type.end(), is_letter)) return "a chunk's type is damaged";
        if (type == "IDAT") {
            chunks.image_data.push_back(data);
        } else if (type == "PLTE") {
            chunks.palette = data;
            chunks.palette_first = chunks.image_data.empty();
        } else if (type == "tRNS") {
            chunks.transparency = data;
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
        } else if (type == "IHDR" && at != 8) {
            return "its PNG header is damaged (a second IHDR chunk)";
        } else if (type != "IEND" && type != "IHDR" && (type[0] & 0x20) == 0) {
            // An upper-case first letter marks a chunk that a decoder must understand.
            return "it needs a kind of chunk that is not part of PNG (" + std::string(type) + ")";
        }
        ended = type == "IEND";
        at += std::size_t{12} + length;
    }
    return std::nullopt;
}

// The colours of the palette, with the tRNS chunk's transparency, premultiplied; the
// entries past the palette repeat its last, as Qt shows such indices.
std::optional<std::string> palette_colours(const Chunks& chunks,
                                           std::array<std::uint32_t, 256>& colours) {
    const std::string_view palette = chunks.palette;
    if (palette.empty() || !chunks.palette_first) return "it has no palette before its image data";
    if (palette.size() % 3 != 0 || palette.size() > 3 * 256) return "its PLTE chunk is damaged";
    const std::size_t size = palette.size() / 3;
    // A tRNS chunk longer than the palette is ignored, as libpng ignores it.
    const std::string_view alpha =
        chunks.transparency.size() <= size ? chunks.transparency : std::string_view();
    const auto byte = [](std::string_view from, std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(from[i]));
    };
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const std::size_t entry = std::min(i, size - 1);
        const std::uint32_t a = entry < alpha.size() ? byte(alpha, entry) : 255;
        colours[i] = premultiply((a << 24) | (byte(palette, 3 * entry) << 16) |
                                 (byte(palette, 3 * entry + 1) << 8) | byte(palette, 3 * entry + 2));
    }
    return std::nullopt;
}

// The grey or RGB samples that the tRNS chunk marks transparent, at the image's own depth.
std::optional<std::array<std::uint16_t, 3>> colour_key(const PngHeader& header,
                                                       std::string_view transparency) {
    const std::size_t samples = header.colour == 0 ? 1 : header.colour == 2 ? 3 : 0;
    // Any other length is ignored, as libpng ignores it.
    if (samples == 0 || transparency.size() != 2 * samples) return std::nullopt;
    std::array<std::uint16_t, 3> key{};
    for (std::size_t i = 0; i < samples; ++i) {
        key[i] = static_cast<std::uint16_t>((static_cast<unsigned char>(transparency[2 * i]) << 8) |
                                            static_cast<unsigned char>(transparency[2 * i + 1]));
    }
    return key;
}

}  // namespace

std::optional<std::string> decode_png(std::string_view bytes, int max_edge,
                                      const PngPixels& pixels) {
    if (bytes.substr(0, SIGNATURE.size()) != SIGNATURE) return "it is not a PNG image";
    // The header chunk comes first: length 13, "IHDR", width, height, bit depth, colour
    // type, compression, filter, interlacing.
    constexpr std::size_t HEADER_END = 8 + 8 + 13;
    if (bytes.size() < HEADER_END || big_endian(bytes, 8) != 13 || bytes.substr(12, 4) != "IHDR") {
        return "its PNG header is damaged";
    }
    PngHeader header;
    header.width = big_endian(bytes, 16);
    header.height = big_endian(bytes, 20);
    header.depth = static_cast<unsigned char>(bytes[24]);
    header.colour = static_cast<unsigned char>(bytes[25]);
    header.interlaced = bytes[28] == 1;
    header.bits = bits_per_pixel(header.colour, header.depth);
    if (header.width == 0 || header.height == 0 || header.width > INT_MAX ||
        header.height > INT_MAX || header.bits == 0 || bytes[26] != 0 || bytes[27] != 0 ||
        static_cast<unsigned char>(bytes[28]) > 1) {
        return "its PNG header is damaged";
    }
    const auto edge = static_cast<std::uint32_t>(max_edge);
    if (header.width > edge || header.height > edge) {
        return "the image is " + std::to_string(header.width) + " x " +
               std::to_string(header.height) + " pixels, more than " + std::to_string(max_edge) +
               " x " + std::to_string(max_edge);
    }
    Chunks chunks;
    if (std::optional<std::string> fault = read_chunks(bytes, chunks)) return fault;
    PngColours colours;
    if (header.colour == 3) {
        if (auto fault = palette_colours(chunks, colours.palette)) return fault;
    }
    colours.key = colour_key(header, chunks.transparency);

    std::size_t stride = 0;
    std::uint32_t* const first = pixels(static_cast<int>(header.width),
                                        static_cast<int>(header.height), stride);
    if (first == nullptr) {
        return "there is no memory for its " + std::to_string(header.width) + " x " +
               std::to_string(header.height) + " pixels";
    }
    ImageStream stream(chunks.image_data);
    const auto next_line = [&stream](std::uint8_t* line, std::size_t size) {
        switch (stream.read(line, size)) {
            case ImageStream::Read::Whole: return std::optional<std::string>();
            case ImageStream::Read::Short:
                return std::optional<std::string>("its image data ends before the image does");
            case ImageStream::Read::Damaged: break;
        }
        return std::optional<std::string>("its image data is damaged");
    };
    if (auto fault = decode_lines(header, colours, next_line, first, stride)) return fault;
    switch (stream.end()) {
        case ImageStream::End::Clean: return std::nullopt;
        case ImageStream::End::TooMuch:
            return "its image data inflates to more than the " +
                   std::to_string(image_data_bytes(header)) + " bytes that a " +
                   std::to_string(header.width) + " x " + std::to_string(header.height) +
                   " image needs";
        case ImageStream::End::Short: return "its image data ends before the image does";
        case ImageStream::End::Damaged: break;
    }
    return "its image data is damaged";
}

}  // namespace calc
