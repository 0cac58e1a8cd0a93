// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
//
// Draws the image of every button in BUTTONS_CONFIG into one folder, each under
// its texture_file name.
//
//   draw-buttons [--sheet SHEET.png] [OUTPUT_DIR]
//
// OUTPUT_DIR defaults to the source tree's assets/. With --sheet the program
// also writes a contact sheet (the grid on the window's dark background at
// 72 px and at 180 px per key) for a visual check; the sheet never goes into
// assets/.

#include <QtCore/QDir>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPainterPathStroker>
#include <QtGui/QTransform>
#include <array>
#include <cmath>
#include <cstdio>
#include <span>
#include <string_view>

#include "ui/window/buttons_config.h"
#include "ui/window/window_colours.h"

#ifndef CALC_ASSETS_DIR
#define CALC_ASSETS_DIR "assets"
#endif

namespace calc {
namespace {

constexpr int IMAGE_SIZE = 256;
// The transparent rim becomes the gap between neighbouring keys once the
// window scales the image to its cell.
constexpr double FACE_MARGIN = 10.0;
constexpr double FACE_RADIUS = 50.0;
// Symbols drawn as strokes match the stem width of the bold digits, so a
// "+" key and a "7" key look like one family.
constexpr double STROKE = 17.0;
constexpr double DIGIT_PX = 124.0;
constexpr double WORD_PX = 104.0;

/// Colour role of a key: face colour and glyph colour.
enum class Role { Digit, Function, Operator, Equals, Clear };

struct KeyColours {
    Role role;
    QRgb face;
    QRgb glyph;
};

// Every glyph has at least 3:1 contrast (WCAG 2.1 relative luminance) against
// its face, as graphics need. The operators' orange is deep enough
// for white glyphs, which keeps them in one family with the equals and clear
// keys; tests/ui/artwork_test.cpp measures the ratios from the PNGs.
constexpr auto KEY_COLOURS = std::to_array<KeyColours>({
    {Role::Digit, 0xff000000 | DIGIT_FACE, 0xfff4f4f4},
    {Role::Function, 0xff000000 | FUNCTION_FACE, 0xffffc166},
    {Role::Operator, 0xff000000 | OPERATOR_FACE, 0xffffffff},
    {Role::Equals, 0xff000000 | EQUALS_FACE, 0xffffffff},
    {Role::Clear, 0xff000000 | CLEAR_FACE, 0xffffffff},
});

// Antialiasing levels kept for the rim and for the glyph edge: two sets of
// 128 fill the 256 entries of an 8-bit palette.
constexpr int COVERAGE_LEVELS = 128;

QFont label_font(double pixel_size) {
    QFont font;
    // Liberation Sans is metric-compatible with Arial, the display's font;
    // fontconfig's sans-serif stands in when it is missing.
    font.setFamilies(
        {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("sans-serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(QFont::Bold);
    font.setPixelSize(static_cast<int>(pixel_size));
    return font;
}

QPainterPath text_path(const QString& text, double pixel_size, QPointF baseline = {}) {
    QPainterPath path;
    path.addText(baseline, label_font(pixel_size), text);
    return path;
}

QPainterPath stroked(const QPainterPath& centre_line, double width = STROKE) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(centre_line);
}

QPainterPath line(QPointF from, QPointF to) {
    QPainterPath path(from);
    path.lineTo(to);
    return path;
}

QString to_qstring(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Every shape is drawn around the origin at its final pixel size; draw_key
// centres it on the face by its bounding box. Shapes that spell a word take
// it from the button's identifier, which is what the key shows.
using Shape = QPainterPath (*)(std::string_view text);

QPainterPath digit_shape(std::string_view text) { return text_path(to_qstring(text), DIGIT_PX); }

QPainterPath word_shape(std::string_view text) { return text_path(to_qstring(text), WORD_PX); }

// The fonts' operator glyphs differ in weight and height from family to
// family; drawn with strokes, the operator shapes below share one size and weight.
constexpr double OP_HALF = 34.0;

QPainterPath plus_shape(std::string_view) {
    QPainterPath path = line({-OP_HALF, 0}, {OP_HALF, 0});
    path.addPath(line({0, -OP_HALF}, {0, OP_HALF}));
    return stroked(path);
}

QPainterPath minus_shape(std::string_view) { return stroked(line({-OP_HALF, 0}, {OP_HALF, 0})); }

QPainterPath times_shape(std::string_view) {
    constexpr double arm = OP_HALF * 0.78;
    QPainterPath path = line({-arm, -arm}, {arm, arm});
    path.addPath(line({-arm, arm}, {arm, -arm}));
    return stroked(path);
}

QPainterPath divide_shape(std::string_view) {
    QPainterPath path = stroked(line({-OP_HALF, 0}, {OP_HALF, 0}));
    constexpr double dot = STROKE * 0.68;
    path.addEllipse(QPointF(0, -OP_HALF * 0.82), dot, dot);
    path.addEllipse(QPointF(0, OP_HALF * 0.82), dot, dot);
    return path;
}

QPainterPath equals_shape(std::string_view) {
    constexpr double gap = OP_HALF * 0.42;
    QPainterPath path = line({-OP_HALF, -gap}, {OP_HALF, -gap});
    path.addPath(line({-OP_HALF, gap}, {OP_HALF, gap}));
    return stroked(path);
}

QPainterPath dot_shape(std::string_view) {
    QPainterPath path;
    path.addEllipse(QPointF(0, 0), STROKE * 1.1, STROKE * 1.1);
    return path;
}

// x with a raised, smaller y: the power key.
QPainterPath power_shape(std::string_view) {
    QPainterPath path = text_path(QStringLiteral("x"), WORD_PX);
    const double x_width = path.boundingRect().right();
    path.addPath(text_path(QStringLiteral("y"), WORD_PX * 0.62, {x_width + 4.0, -WORD_PX * 0.50}));
    return path;
}

// A radical with a small degree y over its hook and x under its bar: the
// root of x to the degree y. The radical is a stroke, crisper than any
// font's U+221A at small sizes.
QPainterPath root_shape(std::string_view) {
    QPainterPath radical({0, 58});
    radical.lineTo(20, 48);
    radical.lineTo(46, 104);
    radical.lineTo(78, -6);
    radical.lineTo(168, -6);
    QPainterPath path = stroked(radical, STROKE * 0.85);
    path.addPath(text_path(QStringLiteral("x"), WORD_PX * 0.92, {92, 96}));
    path.addPath(text_path(QStringLiteral("y"), WORD_PX * 0.56, {-12, 26}));
    // Drawn at the x's natural size the radical fills the face edge to edge.
    return QTransform::fromScale(0.86, 0.86).map(path);
}

// A key-shaped arrow pointing left with a cross inside, the usual symbol for
// deleting the character before the cursor.
QPainterPath backspace_shape(std::string_view) {
    constexpr double half_h = 38.0;
    QPainterPath outline({-66, 0});
    outline.lineTo(-30, -half_h);
    outline.lineTo(64, -half_h);
    outline.lineTo(64, half_h);
    outline.lineTo(-30, half_h);
    outline.closeSubpath();
    QPainterPath path = stroked(outline, STROKE * 0.85);
    constexpr double arm = 15.0;
    constexpr double cx = 16.0;
    QPainterPath cross = line({cx - arm, -arm}, {cx + arm, arm});
    cross.addPath(line({cx - arm, arm}, {cx + arm, -arm}));
    path.addPath(stroked(cross, STROKE * 0.8));
    return path;
}

/// The artwork of one button: its colours and the shape of its glyph.
struct ButtonArt {
    std::string_view text;
    Role role;
    Shape shape;
};

// Keyed by button identifier; file names, cells and the number of keys come
// from BUTTONS_CONFIG.
constexpr auto BUTTON_ART = std::to_array<ButtonArt>({
    {identifier(Command::Clear), Role::Clear, word_shape},
    {identifier(Command::Delete), Role::Clear, backspace_shape},
    {identifier(Command::Ln), Role::Function, word_shape},
    {identifier(Operator::Power), Role::Function, power_shape},
    {identifier(Operator::Root), Role::Function, root_shape},
    {identifier(Operator::Factorial), Role::Function, word_shape},
    {identifier(Operator::Divide), Role::Operator, divide_shape},
    {identifier(Operator::Multiply), Role::Operator, times_shape},
    {identifier(Operator::Subtract), Role::Operator, minus_shape},
    {identifier(Operator::Add), Role::Operator, plus_shape},
    {identifier(Command::Equals), Role::Equals, equals_shape},
    {"0", Role::Digit, digit_shape},
    {"1", Role::Digit, digit_shape},
    {"2", Role::Digit, digit_shape},
    {"3", Role::Digit, digit_shape},
    {"4", Role::Digit, digit_shape},
    {"5", Role::Digit, digit_shape},
    {"6", Role::Digit, digit_shape},
    {"7", Role::Digit, digit_shape},
    {"8", Role::Digit, digit_shape},
    {"9", Role::Digit, digit_shape},
    {".", Role::Digit, dot_shape},
});

constexpr const ButtonArt* find_art(std::string_view text) {
    for (const ButtonArt& art : BUTTON_ART) {
        if (art.text == text) return &art;
    }
    return nullptr;
}

constexpr bool every_button_has_art() {
    return std::ranges::all_of(BUTTONS_CONFIG, [](const ButtonConfig& config) {
        return find_art(config.text) != nullptr;
    });
}

constexpr bool every_art_has_one_button() {
    return std::ranges::all_of(BUTTON_ART, [](const ButtonArt& art) {
        return std::ranges::count(BUTTONS_CONFIG, art.text, &ButtonConfig::text) == 1;
    });
}

static_assert(every_button_has_art(),
              "a button of BUTTONS_CONFIG has no row in BUTTON_ART: add its role and shape");
static_assert(every_art_has_one_button(),
              "a row of BUTTON_ART names no button of BUTTONS_CONFIG, or is there twice");

const KeyColours& colours_for(Role role) {
    for (const KeyColours& colours : KEY_COLOURS) {
        if (colours.role == role) {
            return colours;
        }
    }
    return KEY_COLOURS.front();
}

// Coverage of path on the image grid, 0 to 255 in the alpha channel.
QImage coverage(const QPainterPath& path) {
    QImage mask(IMAGE_SIZE, IMAGE_SIZE, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPath(path);
    return mask;
}

int channel_mix(int from, int to, int level) {
    const double weight = static_cast<double>(level) / (COVERAGE_LEVELS - 1);
    return static_cast<int>(std::lround(from + (to - from) * weight));
}

int coverage_level(int alpha) { return (alpha * (COVERAGE_LEVELS - 1) + 127) / 255; }

// The key as an 8-bit palette image. A 256 px RGBA PNG costs about four
// times as much to inflate as a palette one, and the window decodes every
// image before it first shows. Every pixel is either on the face's antialiased
// rim (face colour, partial alpha) or inside the face (opaque, face and
// glyph colour mixed by the glyph's coverage), so COVERAGE_LEVELS entries
// for each of the two kinds hold every pixel with no visible banding.
QImage draw_key(const ButtonArt& art) {
    const KeyColours& key = colours_for(art.role);
    const QColor face_colour = QColor::fromRgb(key.face);
    const QColor glyph_colour = QColor::fromRgb(key.glyph);

    const QRectF face(FACE_MARGIN, FACE_MARGIN, IMAGE_SIZE - 2 * FACE_MARGIN,
                      IMAGE_SIZE - 2 * FACE_MARGIN);
    QPainterPath face_path;
    face_path.addRoundedRect(face, FACE_RADIUS, FACE_RADIUS);
    QPainterPath glyph = art.shape(art.text);
    // Glyph outlines and stroked outlines overlap where they are combined;
    // winding fill keeps the overlaps solid and the counters of 0, 6, 8, 9 open.
    glyph.setFillRule(Qt::WindingFill);
    glyph.translate(face.center() - glyph.boundingRect().center());
    const QImage face_mask = coverage(face_path);
    const QImage glyph_mask = coverage(glyph);

    QList<QRgb> colours;
    for (int level = 0; level < COVERAGE_LEVELS; ++level) {
        colours.append(qRgba(face_colour.red(), face_colour.green(), face_colour.blue(),
                             channel_mix(0, 255, level)));
    }
    for (int level = 0; level < COVERAGE_LEVELS; ++level) {
        colours.append(qRgb(channel_mix(face_colour.red(), glyph_colour.red(), level),
                            channel_mix(face_colour.green(), glyph_colour.green(), level),
                            channel_mix(face_colour.blue(), glyph_colour.blue(), level)));
    }

    QImage image(IMAGE_SIZE, IMAGE_SIZE, QImage::Format_Indexed8);
    image.setColorTable(colours);
    for (int y = 0; y < IMAGE_SIZE; ++y) {
        const auto* face_row = reinterpret_cast<const QRgb*>(face_mask.constScanLine(y));
        const auto* glyph_row = reinterpret_cast<const QRgb*>(glyph_mask.constScanLine(y));
        uchar* out = image.scanLine(y);
        for (int x = 0; x < IMAGE_SIZE; ++x) {
            const int glyph_level = coverage_level(qAlpha(glyph_row[x]));
            out[x] = static_cast<uchar>(glyph_level > 0 ? COVERAGE_LEVELS + glyph_level
                                                        : coverage_level(qAlpha(face_row[x])));
        }
    }
    return image;
}

// Lays the keys out in their cells as the window does, on the window's
// background, once per size; keys[i] belongs to BUTTONS_CONFIG[i].
QImage contact_sheet(std::span<const QImage, BUTTONS_CONFIG.size()> keys) {
    constexpr std::array sizes{72, 180};
    constexpr int pad = 16;
    int width = pad;
    for (const int size : sizes) {
        width += GRID_COLS * size + pad;
    }
    const int height = GRID_ROWS * sizes.back() + 2 * pad;
    QImage sheet(width, height, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor::fromRgb(WINDOW_BACKGROUND));
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    int left = pad;
    for (const int size : sizes) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const int x = left + BUTTONS_CONFIG[i].col * size;
            const int y = pad + BUTTONS_CONFIG[i].row * size;
            // Scaling a palette image directly yields a dithered palette image;
            // converted first, it is filtered like any other.
            const QImage key = keys[i].convertToFormat(QImage::Format_ARGB32_Premultiplied);
            painter.drawImage(QPoint(x, y), key.scaled(size, size, Qt::KeepAspectRatio,
                                                       Qt::SmoothTransformation));
        }
        left += GRID_COLS * size + pad;
    }
    return sheet;
}

int run(const QStringList& args) {
    QString out_dir = QStringLiteral(CALC_ASSETS_DIR);
    QString sheet_file;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--sheet") && i + 1 < args.size()) {
            sheet_file = args[++i];
        } else if (args[i].startsWith(QLatin1Char('-'))) {
            std::fprintf(stderr, "usage: draw-buttons [--sheet SHEET.png] [OUTPUT_DIR]\n");
            return 2;
        } else {
            out_dir = args[i];
        }
    }
    if (!QDir().mkpath(out_dir)) {
        std::fprintf(stderr, "draw-buttons: cannot create %s\n", qPrintable(out_dir));
        return 1;
    }

    std::array<QImage, BUTTONS_CONFIG.size()> keys;
    for (std::size_t i = 0; i < BUTTONS_CONFIG.size(); ++i) {
        const ButtonConfig& config = BUTTONS_CONFIG[i];
        const QString path = QDir(out_dir).filePath(to_qstring(config.texture_file));
        // find_art finds every button: the static_asserts above check the table.
        // The sheet shows the files as written, read back as the window reads them.
        if (!draw_key(*find_art(config.text)).save(path, "PNG") || !keys[i].load(path)) {
            std::fprintf(stderr, "draw-buttons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    if (!sheet_file.isEmpty() && !contact_sheet(keys).save(sheet_file, "PNG")) {
        std::fprintf(stderr, "draw-buttons: cannot write %s\n", qPrintable(sheet_file));
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace calc

int main(int argc, char** argv) {
    // Drawing needs fonts but no screen; the offscreen platform works on a
    // build machine without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    return calc::run(QGuiApplication::arguments());
}
