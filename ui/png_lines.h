// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace calc {

/// What a PNG header says about the image's pixels, already checked.
struct PngHeader {
    /// The width in pixels, > 0.
    std::uint32_t width = 0;
    /// The height in pixels, > 0.
    std::uint32_t height = 0;
    /// Bits per sample: 1, 2, 4, 8 or 16, as the colour type allows.
    unsigned depth = 0;
    /// The colour type: 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA.
    unsigned colour = 0;
    /// Bits per pixel.
    unsigned bits = 0;
    /// Whether the lines come in the seven passes of Adam7.
    bool interlaced = false;
};

/// The colours that the chunks beside the header give.
struct PngColours {
    /// The premultiplied colour of each palette index (palette images only).
    std::array<std::uint32_t, 256> palette{};
    /// The grey sample (first) or the RGB samples that are transparent, at the image's own
    /// depth, when the tRNS chunk gives them.
    std::optional<std::array<std::uint16_t, 3>> key;
};

/// Multiplies each colour of a 0xAARRGGBB value by its alpha / 255, rounded as Qt rounds.
/// @param argb the colour
/// @return the premultiplied colour
std::uint32_t premultiply(std::uint32_t argb);

/// The bytes of filtered lines that an image of this header needs, by the PNG standard: a
/// filter byte and the packed pixels per line, per pass when interlaced.
/// @param header the image's header
/// @return the number of bytes
std::uint64_t image_data_bytes(const PngHeader& header);

/// Reads the next filtered line of the image data.
/// @param line where the line goes, its filter byte first
/// @param size the line's bytes, filter byte included
/// @return nothing when the whole line was read; else why not, fit for a message
using PngNextLine = std::function<std::optional<std::string>(std::uint8_t* line, std::size_t size)>;

/// Reads every line of the image, undoes its filter and puts its pixels in place,
/// premultiplied.
/// @param header the image's header
/// @param colours the palette and the transparent colour
/// @param next_line reads each line in turn
/// @param first the image's top-left pixel
/// @param stride pixels from the start of one line of the image to the next
/// @return nothing when every line was read; else why not, fit for a message: the reason of
///         `next_line`, or a line whose filter type is not one of PNG's five
std::optional<std::string> decode_lines(const PngHeader& header, const PngColours& colours,
                                        const PngNextLine& next_line, std::uint32_t* first,
                                        std::size_t stride);

}  // namespace calc
