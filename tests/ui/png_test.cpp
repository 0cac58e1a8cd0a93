// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
//
// The program's PNG decoder against Qt's reader: every colour type and bit depth, plain and
// interlaced, with transparency, each line under a random filter, must give Qt's pixels.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "ui/png_work.h"

namespace calc {
namespace {

struct Format {
    const char* name;
    unsigned colour;
    unsigned depth;
    bool transparency;  // a tRNS chunk: palette alpha, or the first pixel's colour as key
};

void PrintTo(const Format& format, std::ostream* os) { *os << format.name; }

void put_big_endian(QByteArray& bytes, quint32 value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.append(static_cast<char>(value >> shift));
}

QByteArray chunk(const char* type, const QByteArray& data) {
    QByteArray out;
    put_big_endian(out, static_cast<quint32>(data.size()));
    const QByteArray typed = QByteArray(type) + data;
    out += typed;
    // zlib's crc32 is what the decoder checks against; an independent bitwise CRC here.
    quint32 crc = 0xffffffffu;
    for (const char c : typed) {
        crc ^= static_cast<quint8>(c);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    put_big_endian(out, ~crc);
    return out;
}

int predictor(unsigned type, int left, int above, int corner) {
    switch (type) {
        case 1: return left;
        case 2: return above;
        case 3: return (left + above) / 2;
        case 4: {
            const int p = left + above - corner;
            const int pa = std::abs(p - left), pb = std::abs(p - above), pc = std::abs(p - corner);
            return pa <= pb && pa <= pc ? left : pb <= pc ? above : corner;
        }
        default: return 0;
    }
}

// A random image of the format as a PNG file, each line under a random filter, its
// image data split over two IDAT chunks.
QByteArray random_png(const Format& format, bool interlaced, int width, int height,
                      std::mt19937& random) {
    const unsigned samples_per_pixel = std::array{1u, 0u, 3u, 1u, 2u, 0u, 4u}[format.colour];
    const unsigned bits = samples_per_pixel * format.depth;
    const unsigned palette_size = 1u << std::min(format.depth, 8u);
    const unsigned largest = format.colour == 3 ? palette_size - 1 : (1u << format.depth) - 1;
    std::uniform_int_distribution<unsigned> sample(0, largest);
    std::vector<std::vector<unsigned>> pixels(static_cast<std::size_t>(width * height));
    for (auto& pixel : pixels) {
        for (unsigned i = 0; i < samples_per_pixel; ++i) pixel.push_back(sample(random));
    }
    // Keyed images get more pixels of the key's colour than chance gives.
    for (std::size_t i = 0; i < pixels.size(); i += 3) pixels[i] = pixels[0];

    QByteArray header;
    put_big_endian(header, static_cast<quint32>(width));
    put_big_endian(header, static_cast<quint32>(height));
    header.append(static_cast<char>(format.depth));
    header.append(static_cast<char>(format.colour));
    header.append(2, '\0');
    header.append(static_cast<char>(interlaced ? 1 : 0));

    const std::vector<std::array<int, 4>> passes =
        interlaced ? std::vector<std::array<int, 4>>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8},
                                                     {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2},
                                                     {0, 1, 1, 2}}
                   : std::vector<std::array<int, 4>>{{0, 0, 1, 1}};
    const int step = static_cast<int>(std::max(1u, bits / 8));
    std::uniform_int_distribution<unsigned> filter(0, 4);
    QByteArray lines;
    for (const auto& [x0, y0, dx, dy] : passes) {
        std::vector<std::uint8_t> above;
        for (int y = y0; y < height; y += dy) {
            std::vector<std::uint8_t> raw;
            unsigned bit = 0;
            for (int x = x0; x < width; x += dx) {
                for (const unsigned value : pixels[static_cast<std::size_t>(y * width + x)]) {
                    if (format.depth == 16) {
                        raw.push_back(static_cast<std::uint8_t>(value >> 8));
                        raw.push_back(static_cast<std::uint8_t>(value));
                    } else {
                        if (bit % 8 == 0) raw.push_back(0);
                        raw.back() |= static_cast<std::uint8_t>(value << (8 - format.depth - bit % 8));
                        bit += format.depth;
                    }
                }
                if (format.depth >= 8) bit = 0;
            }
            if (raw.empty()) break;
            above.resize(raw.size(), 0);
            const unsigned type = filter(random);
            lines.append(static_cast<char>(type));
            for (std::size_t i = 0; i < raw.size(); ++i) {
                const std::size_t s = static_cast<std::size_t>(step);
                const int left = i >= s ? raw[i - s] : 0;
                const int corner = i >= s ? above[i - s] : 0;
                lines.append(static_cast<char>(raw[i] - predictor(type, left, above[i], corner)));
            }
            above = raw;
        }
    }
    const QByteArray data = qCompress(lines, 9).sliced(4);  // qCompress puts a length first

    QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header);
    if (format.colour == 3) {
        QByteArray palette;
        for (unsigned i = 0; i < 3 * palette_size; ++i) palette.append(static_cast<char>(random()));
        png += chunk("PLTE", palette);
    }
    if (format.transparency) {
        QByteArray key;
        if (format.colour == 3) {
            for (unsigned i = 0; i < palette_size / 2 + 1; ++i) key.append(static_cast<char>(random()));
        } else {
            for (const unsigned value : pixels[0]) {
                key.append(static_cast<char>(value >> 8));
                key.append(static_cast<char>(value));
            }
        }
        png += chunk("tRNS", key);
    }
    const qsizetype half = data.size() / 2;
    return png + chunk("IDAT", data.first(half)) + chunk("IDAT", data.sliced(half)) +
           chunk("IEND", {});
}

QImage decoded(const QByteArray& png, std::string& why) {
    QImage image;
    const auto room = [&image](int width, int height, std::size_t& stride) {
        image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
        stride = static_cast<std::size_t>(image.bytesPerLine() / 4);
        return reinterpret_cast<std::uint32_t*>(image.bits());
    };
    if (auto fault = decode_png(std::string_view(png.constData(), static_cast<std::size_t>(png.size())),
                                64, room)) {
        why = *fault;
        return {};
    }
    return image;
}

class PngDecoding : public testing::TestWithParam<std::tuple<Format, bool>> {};

TEST_P(PngDecoding, GivesQtsPixels) {
    const auto& [format, interlaced] = GetParam();
    std::mt19937 random(format.colour * 100 + format.depth + (interlaced ? 7 : 0));
    // Odd sizes leave Adam7's later passes short and lines ending inside a byte.
    const QByteArray png = random_png(format, interlaced, 37, 29, random);
    const QImage expected =
        QImage::fromData(png, "PNG").convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_FALSE(expected.isNull());
    std::string why;
    const QImage image = decoded(png, why);
    ASSERT_FALSE(image.isNull()) << why;
    ASSERT_EQ(image.size(), expected.size());
    // Qt rounds 16-bit samples after premultiplying them, the decoder before.
    const int tolerance = format.depth == 16 ? 1 : 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb got = image.pixel(x, y);
            const QRgb want = expected.pixel(x, y);
            for (const int shift : {0, 8, 16, 24}) {
                ASSERT_LE(std::abs(int((got >> shift) & 0xff) - int((want >> shift) & 0xff)), tolerance)
                    << "pixel " << x << "," << y << ": " << std::hex << got << " for " << want;
            }
        }
    }
}

// 16-bit RGB with a colour key is left out: Qt 6.4 reads it as RGBA64 without the alpha
// that libpng never adds, so its pixels are shifted garbage.
INSTANTIATE_TEST_SUITE_P(
    Formats, PngDecoding,
    testing::Combine(testing::Values(Format{"grey1", 0, 1, false}, Format{"grey2_keyed", 0, 2, true},
                                     Format{"grey4", 0, 4, false}, Format{"grey8_keyed", 0, 8, true},
                                     Format{"grey16_keyed", 0, 16, true}, Format{"rgb8", 2, 8, false},
                                     Format{"rgb8_keyed", 2, 8, true}, Format{"rgb16", 2, 16, false},
                                     Format{"palette1", 3, 1, false}, Format{"palette2", 3, 2, true},
                                     Format{"palette4", 3, 4, false}, Format{"palette8_alpha", 3, 8, true},
                                     Format{"grey_alpha8", 4, 8, false}, Format{"grey_alpha16", 4, 16, false},
                                     Format{"rgba8", 6, 8, false}, Format{"rgba16", 6, 16, false}),
                     testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<Format, bool>>& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) ? "_interlaced" : "");
    });

}  // namespace
}  // namespace calc
