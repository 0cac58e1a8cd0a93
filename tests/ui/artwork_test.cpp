// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
//
// The button images in the source tree's assets/: size and the contrast of each glyph
// against its key face, measured from the pixels (WCAG 2.1 relative luminance).
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <ostream>
#include <string>

#include "ui/window/buttons_config.h"

#ifndef CALC_ASSETS_DIR
#error "CALC_ASSETS_DIR names the source tree's assets folder"
#endif

namespace calc {

void PrintTo(const ButtonConfig& config, std::ostream* os) { *os << config.texture_file; }

namespace {

constexpr int IMAGE_SIZE = 256;
// Graphical objects need 3:1 against their neighbours (WCAG 2.1, success criterion 1.4.11).
constexpr double MIN_CONTRAST = 3.0;
// The glyph colour must cover at least this share of the image, so it is the glyph itself
// and not a stray pixel or an antialiased edge. The smallest glyph, the decimal point,
// covers about 1.6%.
constexpr double MIN_GLYPH_SHARE = 0.01;

double linear_channel(int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

/// WCAG 2.1 relative luminance of an sRGB colour, 0 (black) to 1 (white).
double relative_luminance(QRgb colour) {
    return 0.2126 * linear_channel(qRed(colour)) + 0.7152 * linear_channel(qGreen(colour)) +
           0.0722 * linear_channel(qBlue(colour));
}

/// WCAG 2.1 contrast ratio of two colours, 1 to 21, whichever is lighter.
double contrast_ratio(QRgb a, QRgb b) {
    const double la = relative_luminance(a);
    const double lb = relative_luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

/// The two colours of a key image and how many pixels carry the glyph's.
struct KeyColours {
    QRgb face;
    QRgb glyph;
    qsizetype glyph_pixels;
};

// The face is the most common opaque colour; the glyph is the opaque colour farthest from
// it in luminance. Partly transparent pixels (the face's rounded rim) take no part: the
// window's background shows through them.
KeyColours key_colours(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    std::map<QRgb, qsizetype> counts;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(row[x]) == 255) ++counts[row[x]];
        }
    }
    KeyColours key{0, 0, 0};
    qsizetype face_pixels = 0;
    for (const auto& [colour, count] : counts) {
        if (count > face_pixels) {
            key.face = colour;
            face_pixels = count;
        }
    }
    double farthest = -1.0;
    for (const auto& [colour, count] : counts) {
        const double distance = std::abs(relative_luminance(colour) - relative_luminance(key.face));
        if (distance > farthest) {
            key.glyph = colour;
            key.glyph_pixels = count;
            farthest = distance;
        }
    }
    return key;
}

std::string hex(QRgb colour) { return QColor::fromRgb(colour).name().toStdString(); }

struct ContrastCase {
    const char* name;
    QRgb a;
    QRgb b;
    double ratio;
};

class ContrastRatio : public testing::TestWithParam<ContrastCase> {};

TEST_P(ContrastRatio, MatchesWcagFigures) {
    const ContrastCase& c = GetParam();
    EXPECT_NEAR(contrast_ratio(c.a, c.b), c.ratio, 0.005);
    EXPECT_NEAR(contrast_ratio(c.b, c.a), c.ratio, 0.005);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, ContrastRatio,
    testing::Values(ContrastCase{"black_on_white", 0xff000000, 0xffffffff, 21.0},
                    ContrastCase{"same_colour", 0xff3382e0, 0xff3382e0, 1.0},
                    // The lightest grey that passes 4.5:1 on white.
                    ContrastCase{"grey_767676_on_white", 0xff767676, 0xffffffff, 4.54},
                    // The operator keys' former white on orange, which failed.
                    ContrastCase{"white_on_old_orange", 0xffffffff, 0xfff59a1e, 2.21}),
    [](const testing::TestParamInfo<ContrastCase>& info) { return std::string(info.param.name); });

// A small key with everything the measure must tell apart: a transparent corner, a rim
// pixel of a far colour but partial alpha, the face, an antialiased glyph edge and the
// glyph. The colours are the old operator key's, which failed.
TEST(KeyColours, FindsFaceAndGlyphAndSkipsTheRim) {
    constexpr QRgb face = 0xfff59a1e;
    constexpr QRgb glyph = 0xffffffff;
    constexpr QRgb edge = 0xfffacd8f;
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(face);
    image.setPixel(0, 0, 0x00000000);
    image.setPixel(1, 0, qRgba(0, 0, 0, 128));
    for (int x = 2; x < 6; ++x) image.setPixel(x, 4, glyph);
    image.setPixel(6, 4, edge);

    const KeyColours key = key_colours(image);
    EXPECT_EQ(hex(key.face), hex(face));
    EXPECT_EQ(hex(key.glyph), hex(glyph));
    EXPECT_EQ(key.glyph_pixels, 4);
    EXPECT_LT(contrast_ratio(key.face, key.glyph), MIN_CONTRAST);
}

class ButtonArtwork : public testing::TestWithParam<ButtonConfig> {
  protected:
    static QImage load(const ButtonConfig& config) {
        const QString file = QStringLiteral(CALC_ASSETS_DIR "/") +
                             QString::fromUtf8(config.texture_file.data(),
                                               static_cast<qsizetype>(config.texture_file.size()));
        return QImage(file);
    }
};

TEST_P(ButtonArtwork, IsSquareAt256Pixels) {
    const QImage image = load(GetParam());
    ASSERT_FALSE(image.isNull()) << "cannot read " << GetParam().texture_file;
    EXPECT_EQ(image.width(), IMAGE_SIZE);
    EXPECT_EQ(image.height(), IMAGE_SIZE);
}

TEST_P(ButtonArtwork, GlyphHasThreeToOneContrastAgainstFace) {
    const QImage image = load(GetParam());
    ASSERT_FALSE(image.isNull()) << "cannot read " << GetParam().texture_file;
    const KeyColours key = key_colours(image);
    const double ratio = contrast_ratio(key.face, key.glyph);
    RecordProperty("contrast", std::to_string(ratio));
    EXPECT_GE(ratio, MIN_CONTRAST) << hex(key.glyph) << " on " << hex(key.face);
    EXPECT_GE(static_cast<double>(key.glyph_pixels),
              MIN_GLYPH_SHARE * image.width() * image.height())
        << hex(key.glyph) << " is not a solid glyph";
}

std::string test_name(const testing::TestParamInfo<ButtonConfig>& info) {
    std::string name(info.param.texture_file.substr(0, info.param.texture_file.find('.')));
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Assets, ButtonArtwork, testing::ValuesIn(BUTTONS_CONFIG), test_name);

}  // namespace
}  // namespace calc
