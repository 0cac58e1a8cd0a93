// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace calc {

/// The most bytes that the compressed text chunks (zTXt, iTXt) and the colour profile
/// (iCCP) of one image may inflate to, together: far more than any real image carries.
inline constexpr std::uint64_t MAX_PNG_METADATA_BYTES = 1024 * 1024;

/// Where `decode_png` puts the pixels; called once, with the image's size, after every
/// chunk has passed its checks and before any pixel is decoded.
/// @param width the width in pixels
/// @param height the height in pixels
/// @param[out] stride the number of pixels from the start of one line to the next
/// @return room for `height` lines of `width` pixels; nullptr when there is none
using PngPixels = std::function<std::uint32_t*(int width, int height, std::size_t& stride)>;

/// Decodes a PNG file's bytes into premultiplied ARGB pixels (0xAARRGGBB, alpha highest, each
/// colour already multiplied by alpha / 255), checking the file as it goes so that the work
/// is bounded whatever the file holds: at most `max_edge` pixels a side, compressed text and
/// colour profile within MAX_PNG_METADATA_BYTES together, and image data that inflates to
/// exactly what the header's size, bit depth, colour type and interlacing need, inflated
/// once and never a byte past that.
///
/// Every colour type, bit depth and interlacing of PNG is read, with the palette's and the
/// tRNS chunk's transparency; 16-bit samples are rounded to 8 bits. Colour profiles and gamma
/// are not applied. Nothing is written anywhere: every fault is the returned reason.
/// @param bytes the file's bytes
/// @param max_edge the largest width and height, in pixels
/// @param pixels gives the room for the pixels once the size is known
/// @return nothing when the image was decoded into the room; else why not, fit for a
///         message: it is not a PNG image, its header is damaged, it has too many pixels, it
///         is cut off, a chunk's checksum or type is wrong, it needs a chunk of an unknown
///         kind, its palette is missing or damaged, its image data is damaged (a bad stream
///         or filter type), ends early or inflates to more than the image needs, its text
///         and colour profile inflate to more than MAX_PNG_METADATA_BYTES, or there is no
///         room for its pixels
std::optional<std::string> decode_png(std::string_view bytes, int max_edge,
                                      const PngPixels& pixels);

}  // namespace calc
