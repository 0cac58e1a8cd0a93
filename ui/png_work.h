// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace calc {

/// The most bytes that the compressed text chunks (zTXt, iTXt) and the colour profile
/// (iCCP) of one image may inflate to, together: far more than any real image carries.
inline constexpr std::uint64_t MAX_PNG_METADATA_BYTES = 1024 * 1024;

/// Checks the bytes of a PNG file before the decoder sees them, so that decoding them is
/// bounded work: its size in pixels within `max_edge` a side, and each compressed stream
/// inflating to no more than it may. The image data may give what the header's size, bit
/// depth, colour type and interlacing need and not a byte more; the decoder would inflate
/// anything after it too, up to gigabytes from a few megabytes of file. The streams are
/// inflated here only until they pass their bound, so the check itself is bounded too.
///
/// The chunks' layout and checksums, and the image data's stream, are checked too: libpng
/// reports such faults on standard error itself, outside the toolkit's messages. Other
/// faults (a missing palette, a bad filter byte) are left for the decoder to report.
/// @param bytes the file's bytes
/// @param max_edge the largest width and height, in pixels
/// @return nothing when the file may be decoded; else why not, fit for a message: it is
///         not a PNG image, its header is damaged, it has too many pixels, it is cut off, a
///         chunk's checksum is wrong, its image data is damaged, ends early or inflates to
///         more than the image needs, or its text and colour profile inflate to more than
///         MAX_PNG_METADATA_BYTES
std::optional<std::string> png_refusal(std::string_view bytes, int max_edge);

}  // namespace calc
