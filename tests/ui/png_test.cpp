// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
//
// What the program shows of each kind of PNG file: every colour type and bit depth, plain and
// interlaced, with transparency and the usual extra chunks, each line under a random filter,
// read through the chunk walk and Qt's reader, must give the pixels that the samples say.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "ui/images/file_bytes.h"

namespace calc {
namespace {

struct Format {
    const char* name;
    unsigned colour;
    unsigned depth;
    bool transparency;  // a tRNS chunk: palette alpha, or the first pixel's colour as key
    bool qt_deviation = false;  // Qt's reader is known to show other pixels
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
    // zlib's crc32 is what the chunk walk checks against; an independent bitwise CRC here.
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

// A sample at a depth as 8 bits, rounded to the nearest.
int to_8_bits(unsigned value, unsigned depth) {
    const unsigned largest = (1u << depth) - 1;
    return static_cast<int>((value * 255 + largest / 2) / largest);
}

// A random image of the format as a PNG file, each line under a random filter, its
// image data split over two IDAT chunks, with text, compressed text and a private chunk
// before it; `expected` gets its pixels, unpremultiplied, as the samples say.
QByteArray random_png(const Format& format, bool interlaced, int width, int height,
                      std::mt19937& random, QImage& expected) {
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

    QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) +
                     chunk("tEXt", QByteArray("Title\0Seven", 11)) +
                     chunk("zTXt", QByteArray("Comment\0\0", 9) + qCompress("drawn large", 9).sliced(4)) +
                     chunk("prIv", "ignored by every reader");
    QByteArray palette;
    QByteArray alpha;
    if (format.colour == 3) {
        for (unsigned i = 0; i < 3 * palette_size; ++i) palette.append(static_cast<char>(random()));
        png += chunk("PLTE", palette);
        if (format.transparency) {
            for (unsigned i = 0; i < palette_size / 2 + 1; ++i) alpha.append(static_cast<char>(random()));
        }
    } else if (format.transparency) {
        for (const unsigned value : pixels[0]) {
            alpha.append(static_cast<char>(value >> 8));
            alpha.append(static_cast<char>(value));
        }
    }
    if (format.transparency) png += chunk("tRNS", alpha);
    const qsizetype half = data.size() / 2;
    png += chunk("IDAT", data.first(half)) + chunk("IDAT", data.sliced(half)) + chunk("IEND", {});

    expected = QImage(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::vector<unsigned>& pixel = pixels[static_cast<std::size_t>(y * width + x)];
            const auto at = [](const QByteArray& bytes, std::size_t i) {
                return static_cast<int>(static_cast<quint8>(bytes[static_cast<qsizetype>(i)]));
            };
            QRgb colour = 0;
            if (format.colour == 3) {
                const std::size_t index = pixel[0];
                const int a = index < static_cast<std::size_t>(alpha.size()) ? at(alpha, index) : 255;
                colour = qRgba(at(palette, 3 * index), at(palette, 3 * index + 1),
                               at(palette, 3 * index + 2), a);
            } else {
                std::array<int, 4> argb{};
                for (std::size_t i = 0; i < pixel.size(); ++i) argb[i] = to_8_bits(pixel[i], format.depth);
                const bool grey = format.colour == 0 || format.colour == 4;
                const int a = format.colour >= 4 ? argb[grey ? 1 : 3]
                              : format.transparency && pixel == pixels[0] ? 0
                                                                          : 255;
                colour = grey ? qRgba(argb[0], argb[0], argb[0], a) : qRgba(argb[0], argb[1], argb[2], a);
            }
            expected.setPixel(x, y, colour);
        }
    }
    return png;
}

class PngVariants : public testing::TestWithParam<std::tuple<Format, bool>> {};

TEST_P(PngVariants, ShowTheirSamples) {
    const auto& [format, interlaced] = GetParam();
    std::mt19937 random(format.colour * 100 + format.depth + (interlaced ? 7 : 0));
    QImage expected;
    // Odd sizes leave Adam7's later passes short and lines ending inside a byte.
    const QByteArray png = random_png(format, interlaced, 37, 29, random, expected);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("variant.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(png) == png.size());
    file.close();

    std::string why;
    const std::optional<QImage> image = read_image_file(QFile::encodeName(path).toStdString(), why);
    ASSERT_TRUE(image) << why;
    ASSERT_EQ(image->size(), expected.size());
    if (format.qt_deviation) return;
    // Qt rounds 16-bit samples to 8 bits after premultiplying them, the expectation before.
    const int tolerance = format.depth == 16 ? 1 : 0;
    for (int y = 0; y < image->height(); ++y) {
        for (int x = 0; x < image->width(); ++x) {
            const QRgb got = image->pixel(x, y);
            const QRgb want = qPremultiply(expected.pixel(x, y));
            for (const int shift : {0, 8, 16, 24}) {
                ASSERT_LE(std::abs(int((got >> shift) & 0xff) - int((want >> shift) & 0xff)), tolerance)
                    << "pixel " << x << "," << y << ": " << std::hex << got << " for " << want;
            }
        }
    }
}

// rgb16_keyed_qt_deviation: Qt 6.4 reads 16-bit RGB with a colour key as 64-bit pixels
// without the alpha that libpng never adds, so it shows shifted garbage. Such a file is
// still read, at its size; the user guide names the variant.
INSTANTIATE_TEST_SUITE_P(
    Formats, PngVariants,
    testing::Combine(testing::Values(Format{"grey1", 0, 1, false}, Format{"grey2_keyed", 0, 2, true},
                                     Format{"grey4", 0, 4, false}, Format{"grey8_keyed", 0, 8, true},
                                     Format{"grey16_keyed", 0, 16, true}, Format{"rgb8", 2, 8, false},
                                     Format{"rgb8_keyed", 2, 8, true}, Format{"rgb16", 2, 16, false},
                                     Format{"rgb16_keyed_qt_deviation", 2, 16, true, true},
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
