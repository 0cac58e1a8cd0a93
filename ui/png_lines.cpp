// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "ui/png_lines.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <vector>

namespace calc {
namespace {

// One pass of the image: its first column and row, and its steps.
struct Pass {
    std::uint32_t x, y, dx, dy;
};

// A plain image counts as a single pass over every pixel, so sizing and decoding share one loop
// with interlaced images.
constexpr std::array<Pass, 1> WHOLE{{{0, 0, 1, 1}}};
// The order is the order in which the passes follow each other in the image data, so it must not
// change.
constexpr std::array<Pass, 7> ADAM7{{{0, 0, 8, 8},
                                     {4, 0, 8, 8},
                                     {0, 4, 4, 8},
                                     {2, 0, 4, 4},
                                     {0, 2, 2, 4},
                                     {1, 0, 2, 2},
                                     {0, 1, 1, 2}}};

// Columns of the full image that fall in this pass, rounded up: with pass.x 4 and pass.dx 8, a
// width of 5 gives (5 - 4 + 7) / 8 = 1. The comparison keeps the unsigned subtraction from
// wrapping when the image ends before the pass's first column; pass_rows does the same for height.
std::uint64_t pass_columns(const PngHeader& header, const Pass& pass) {
    return header.width > pass.x ? (header.width - pass.x + pass.dx - 1) / pass.dx : 0;
}

std::uint64_t pass_rows(const PngHeader& header, const Pass& pass) {
    return header.height > pass.y ? (header.height - pass.y + pass.dy - 1) / pass.dy : 0;
}

// Packed pixel bytes without the filter byte, the last byte padded: 10 columns at 1 bit take (10 +
// 7) / 8 = 2.
std::size_t line_bytes(const PngHeader& header, std::uint64_t columns) {
    return static_cast<std::size_t>((columns * header.bits + 7) / 8);
}

// Predicts a byte from its left (a), upper (b) and upper-left (c) neighbours: the one nearest to a
// + b - c wins, ties going to a, then b. For 10, 20 and 15 the estimate is 15, so c is returned.
std::uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    return static_cast<std::uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Undoes a line's filter in place; `step` is the bytes per pixel, at least 1.
bool unfilter(unsigned type, std::uint8_t* line, const std::uint8_t* above, std::size_t size,
              std::size_t step) {
    // Filters work modulo 256, so the cast's wrap-around is part of the result.
    const auto add = [](std::uint8_t& to, int value) {
        to = static_cast<std::uint8_t>(to + value);
    };
    switch (type) {
        case 0: return true;
        case 1:
            // Must run from left to right: each byte needs its left neighbour already restored.
            // The first pixel has none and stays as it is.
            for (std::size_t i = step; i < size; ++i) add(line[i], line[i - step]);
            return true;
        case 2:
            for (std::size_t i = 0; i < size; ++i) add(line[i], above[i]);
            return true;
        case 3:
            for (std::size_t i = 0; i < size; ++i) {
                // The sum is formed as an int, so it can reach 510 before it is halved, rounding
                // down.
                add(line[i], ((i >= step ? line[i - step] : 0) + above[i]) / 2);
            }
            return true;
        case 4:
            for (std::size_t i = 0; i < size; ++i) {
                add(line[i], i >= step ? paeth(line[i - step], above[i], above[i - step])
                                       : paeth(0, above[i], 0));
            }
            return true;
        default: return false;
    }
}

// The index-th sample of a line, at the image's depth.
unsigned sample(const std::uint8_t* line, std::size_t index, unsigned depth) {
    if (depth == 8) return line[index];
    if (depth == 16) return (unsigned{line[2 * index]} << 8) | line[2 * index + 1];
    const std::size_t bit = index * depth;
    // Packed samples start at the high bits: index 5 at depth 2 begins at bit 10, so byte 1 is
    // shifted right by 8 - 2 - 2 = 4 and masked with 3.
    return (line[bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
}

// A sample scaled to 8 bits: 16-bit samples rounded, lower depths spread over 0 to 255.
unsigned to_8_bits(unsigned value, unsigned depth) {
    if (depth == 16) return (value * 255 + 32767) / 65535;
    // The division is exact for depths 1, 2, 4 and 8: at depth 4 the factor is 255 / 15 = 17, so 7
    // becomes 119.
    return value * 255 / ((1u << depth) - 1);
}

std::uint32_t argb(unsigned a, unsigned r, unsigned g, unsigned b) {
    return (std::uint32_t{a} << 24) | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
}

// Any colour type and depth, sample by sample.
void put_any(const PngHeader& header, const PngColours& colours, const std::uint8_t* line,
             std::size_t count, std::uint32_t* out, std::size_t step) {
    const unsigned depth = header.depth;
    const unsigned samples = header.bits / depth;
    for (std::size_t i = 0; i < count; ++i, out += step) {
        std::array<unsigned, 4> s{};
        for (unsigned j = 0; j < samples; ++j) s[j] = sample(line, i * samples + j, depth);
        // A palette sample is an index, so it is not scaled, and the entry is stored as it stands,
        // without premultiplying.
        if (header.colour == 3) {
            *out = colours.palette[s[0]];
            continue;
        }
        const bool colour = header.colour == 2 || header.colour == 6;
        const unsigned grey = to_8_bits(s[0], depth);
        const unsigned r = grey;
        const unsigned g = colour ? to_8_bits(s[1], depth) : grey;
        const unsigned b = colour ? to_8_bits(s[2], depth) : grey;
        unsigned a = 255;
        if (header.colour == 4) a = to_8_bits(s[1], depth);
        if (header.colour == 6) a = to_8_bits(s[3], depth);
        // The key is compared with the raw samples, before scaling, since different 16-bit values
        // can become the same 8-bit one.
        if (colours.key && s[0] == (*colours.key)[0] &&
            (header.colour == 0 || (s[1] == (*colours.key)[1] && s[2] == (*colours.key)[2]))) {
            a = 0;
        }
        *out = premultiply(argb(a, r, g, b));
    }
}

// Puts one line's pixels in place; the common 8-bit kinds of the program's artwork have
// loops of their own.
void put_pixels(const PngHeader& header, const PngColours& colours, const std::uint8_t* line,
                std::size_t count, std::uint32_t* out, std::size_t step) {
    if (header.colour == 3 && header.depth == 8) {
        for (std::size_t i = 0; i < count; ++i) out[i * step] = colours.palette[line[i]];
    } else if (header.colour == 6 && header.depth == 8) {
        for (std::size_t i = 0; i < count; ++i, line += 4) {
            out[i * step] = premultiply(argb(line[3], line[0], line[1], line[2]));
        }
    } else {
        put_any(header, colours, line, count, out, step);
    }
}

}  // namespace

std::uint32_t premultiply(std::uint32_t argb) {
    const std::uint32_t a = argb >> 24;
    if (a == 255) return argb;
    // Red and blue are multiplied together in one word, 16 bits apart; each product is below
    // 65536, so neither spills over. Adding the product's high byte and 0x80 before the shift
    // divides by 255 with rounding: 255 at alpha 128 gives 32640 + 127 + 128 = 32895, and 32895 >>
    // 8 = 128.
    std::uint32_t red_blue = (argb & 0xff00ff) * a;
    red_blue = ((red_blue + ((red_blue >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    std::uint32_t green = ((argb >> 8) & 0xff) * a;
    // Green's result already sits in bits 8 to 15, so the mask replaces the shift.
    green = (green + ((green >> 8) & 0xff) + 0x80) & 0xff00;
    return (a << 24) | red_blue | green;
}

// Size of the inflated data, which equals the bytes that decode_lines requests in total. An 8 x 8
// image at 32 bits takes 8 * 33 = 264 plain, but 271 interlaced, because its passes have 15 lines
// and so 15 filter bytes.
std::uint64_t image_data_bytes(const PngHeader& header) {
    std::uint64_t total = 0;
    const auto passes = header.interlaced ? std::span<const Pass>(ADAM7) : std::span<const Pass>(WHOLE);
    for (const Pass& pass : passes) {
        const std::uint64_t columns = pass_columns(header, pass);
        const std::uint64_t rows = pass_rows(header, pass);
        if (columns > 0 && rows > 0) total += rows * (1 + line_bytes(header, columns));
    }
    return total;
}

// Pulls the lines in stream order, restores each and spreads its pixels over the output. `stride`
// counts pixels, not bytes. After a fault, the rows already written stay in the output.
std::optional<std::string> decode_lines(const PngHeader& header, const PngColours& colours,
                                        const PngNextLine& next_line, std::uint32_t* first,
                                        std::size_t stride) {
    // Filters look back by whole bytes, so pixels narrower than 8 bits use a step of 1.
    const std::size_t step = std::max(1u, header.bits / 8);
    const std::size_t widest = line_bytes(header, header.width);
    std::vector<std::uint8_t> line(1 + widest);
    std::vector<std::uint8_t> above(1 + widest);
    const auto passes = header.interlaced ? std::span<const Pass>(ADAM7) : std::span<const Pass>(WHOLE);
    for (const Pass& pass : passes) {
        const std::uint64_t columns = pass_columns(header, pass);
        const std::uint64_t rows = pass_rows(header, pass);
        // An empty pass has no lines in the data, not even filter bytes; requesting one would
        // shift everything after it.
        if (columns == 0 || rows == 0) continue;
        const std::size_t size = line_bytes(header, columns);
        // The line above the first of each pass is all zeros.
        std::fill(above.begin(), above.end(), std::uint8_t{0});
        for (std::uint64_t row = 0; row < rows; ++row) {
            if (std::optional<std::string> fault = next_line(line.data(), 1 + size)) return fault;
            if (!unfilter(line[0], line.data() + 1, above.data() + 1, size, step)) {
                return "its image data is damaged (a line of filter type " +
                       std::to_string(line[0]) + ")";
            }
            // For the pass {2, 0, 4, 4}, row 1 lands on image row 4 and its pixels on columns 2,
            // 6, 10 and so on.
            const std::size_t y = pass.y + row * pass.dy;
            put_pixels(header, colours, line.data() + 1, static_cast<std::size_t>(columns),
                       first + y * stride + pass.x, pass.dx);
            // The next line's filter needs this line's restored bytes, so the swap comes after
            // unfiltering; the old buffer is then overwritten.
            line.swap(above);
        }
    }
    return std::nullopt;
}

}  // namespace calc
