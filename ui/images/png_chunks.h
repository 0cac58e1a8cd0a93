// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace calc {

/// The most bytes that the compressed text chunks (zTXt, compressed iTXt) and the colour
/// profile (iCCP) of one image may hold together, compressed: far more than any real image
/// carries. Deflate expands its input at most about 1,000 times, so they can never inflate
/// to more than about 64 MiB.
inline constexpr std::uint64_t MAX_PNG_METADATA_BYTES = 64 * 1024;

/// What a PNG header says about the image's pixels; the width and height are in pixels.
struct PngHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    /// Bits per sample: 1, 2, 4, 8 or 16, as the colour type allows.
    unsigned depth = 0;
    /// The colour type: 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA.
    unsigned colour = 0;
    /// Whether the lines come in the seven passes of Adam7.
    bool interlaced = false;
};

/// The most bytes that an image's data (its IDAT chunks together) may hold: the filtered
/// lines that the header's size, bit depth, colour type and interlacing need (a filter byte
/// and the packed pixels per line, per pass when interlaced), one eighth more and 1 KiB.
///
/// A deflate stream is never much longer than what it holds: stored blocks add 5 bytes per
/// block (about 1 % with zlib's smallest blocks), an encoder that uses only the fixed codes
/// spends at most 9 bits on a byte (12.5 %), and zlib's header and check value are 6 bytes.
/// The bound does not bound what the stream inflates to: deflate expands at most about
/// 1,000 times, and libpng inflates the whole stream, also past the image's last line, so
/// image data within this bound can cost about 1,000 times its size in inflating (though
/// not in memory).
/// @param header a header whose depth and colour type are valid together
std::uint64_t max_image_data_bytes(const PngHeader& header);

/// Walks a PNG file's chunks without inflating anything, so that a decoder given the file
/// next does bounded work whatever the file holds: the signature; each chunk's length,
/// type and CRC-32; the header first and valid, the image at most `max_edge` pixels wide and
/// high; a palette, if any, before the image data, and one where the colour type needs it;
/// the image data in one run of IDAT chunks, within `max_image_data_bytes`; the compressed
/// text and colour profile within MAX_PNG_METADATA_BYTES; no critical chunk that PNG does
/// not define; IEND last. Faults that only inflating finds (a damaged stream, a line of an
/// unknown filter type, image data that ends early) are left to the decoder.
/// @return nothing when the file passes; else why not, fit for a message
std::optional<std::string> check_png_chunks(std::string_view bytes, std::uint32_t max_edge);

}  // namespace calc
