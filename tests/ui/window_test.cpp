// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
//
// The window's wiring under the offscreen platform: clicks and keys reach the engine,
// sizes follow the settings file, the display shows every text whole or shows that there
// is more, tooltips come and go with the pointer, a bad button image stops start-up and a
// bad icon is left out. Each App gets its own HOME and a base directory with generated
// images.
#include <sys/stat.h>
#include <zlib.h>

#include <QAccessible>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QWheelEvent>
#include <QtTest>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/key_events.h"
#include "engine/messages.h"
#include "engine/observable_text.h"
#include "platform/startup_error.h"
#include "ui/window/button.h"
#include "ui/display/display_accessible.h"
#include "ui/display/display_field.h"
#include "ui/images/file_bytes.h"
#include "ui/window/fonts.h"
#include "ui/window/key_adapter.h"
#include "ui/window/layout.h"
#include "ui/images/png_chunks.h"
#include "ui/window/tooltip.h"
#include "ui/images/window_icon.h"
#include "ui/window/window_metrics.h"

using calc::App;
using calc::DisplayField;

namespace {

// Handles events until the predicate holds or the time is up; the caller then checks the
// state, so a failure shows the values. (Qt 6.8's QTRY_ macros narrow their time-out to
// int inside their own expansion, which -Wconversion reports at every use.)
template <typename Predicate>
void wait_until(Predicate predicate, int timeout_ms = 5000) {
    static_cast<void>(QTest::qWaitFor(predicate, timeout_ms));
}

enum class Route {
    DisplayFocusedViaWindow,  // the real path: native window first, then the display
    NoFocusViaWindow,         // nothing focused: the window itself takes the key
    DisplayFocusedDirect,     // straight to the focused display, as QTest does by default
};

// The window icon's sizes, from the list that the install rules use.
constexpr std::array ICON_SIZES_SHIPPED{CALC_ICON_SIZES};

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

QString from_utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The key that types a character of a prefix such as "2+3".
Key key_for(QChar c) {
    return {static_cast<Qt::Key>(c.toUpper().unicode()), Qt::NoModifier, QString(c)};
}

// Puts an entry at a path, where an image file is expected.
using MakeEntry = std::function<void(const QString& path)>;

bool write_file(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray png_of(QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(0x40, 0x80, 0xc0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The CRC-32 of PNG chunks (ISO 3309), bit by bit.
quint32 png_crc(QByteArrayView bytes) {
    quint32 crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= static_cast<quint8>(c);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void put_big_endian(QByteArray& bytes, qsizetype at, quint32 value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (24 - 8 * i)) & 0xff);
}

// A valid small PNG whose header claims `edge` x `edge` pixels.
QByteArray png_header_claiming(quint32 edge) {
    QByteArray png = png_of(QSize(1, 1));
    // After the 8-byte signature: the header chunk's length, "IHDR", width, height, five
    // more bytes, and its CRC over the type and the data.
    put_big_endian(png, 16, edge);
    put_big_endian(png, 20, edge);
    put_big_endian(png, 29, png_crc(QByteArrayView(png).sliced(12, 17)));
    return png;
}

QByteArray png_chunk(const char* type, const QByteArray& data) {
    QByteArray chunk(4, '\0');
    put_big_endian(chunk, 0, static_cast<quint32>(data.size()));
    chunk += QByteArray(type) + data;
    const QByteArray crc(4, '\0');
    chunk += crc;
    put_big_endian(chunk, chunk.size() - 4, png_crc(QByteArrayView(chunk).sliced(4, data.size() + 4)));
    return chunk;
}

// A 16 x 16 image of a colour type at 8 bits whose filtered lines are `lines`, with `more`
// chunks after the header.
QByteArray png_of_lines(char colour, const QByteArray& lines, const QByteArray& more = {}) {
    QByteArray header(13, '\0');
    put_big_endian(header, 0, 16);
    put_big_endian(header, 4, 16);
    header[8] = 8;  // bits per sample
    header[9] = colour;
    // qCompress puts the length before a zlib stream.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + png_chunk("IHDR", header) + more +
           png_chunk("IDAT", qCompress(lines, 9).sliced(4)) + png_chunk("IEND", {});
}

// A 16 x 16 RGBA image of zeros whose image data runs on for `extra` more zero bytes
// (a few kilobytes in the file per 64 MiB), with `more` chunks after the header.
QByteArray png_of_zeros(qsizetype extra, const QByteArray& more = {}) {
    return png_of_lines(6, QByteArray(16 * (1 + 16 * 4) + extra, '\0'), more);
}

// A zlib stream of `data` (at most 65535 bytes) in stored blocks, the first holding all of
// it and `blocks` - 1 empty ones after it: 6 + 5 x `blocks` bytes more than `data`.
QByteArray stored_zlib(const QByteArray& data, int blocks) {
    QByteArray stream("\x78\x01", 2);
    for (int i = 0; i < blocks; ++i) {
        const auto size = static_cast<quint16>(i == 0 ? data.size() : 0);
        stream.append(static_cast<char>(i == blocks - 1 ? 1 : 0));  // the last block is final
        for (const quint16 value : {size, static_cast<quint16>(~size)}) {
            stream.append(static_cast<char>(value & 0xff));
            stream.append(static_cast<char>(value >> 8));
        }
        if (i == 0) stream += data;
    }
    return stream + qCompress(data).right(4);  // qCompress ends with the same check value
}

// A 16 x 12 RGBA image of zeros whose image data is a stored stream exactly as long as the
// walk allows, followed by `extra` more bytes in the same chunk.
QByteArray png_at_image_data_bound(qsizetype extra) {
    const QByteArray lines(12 * (1 + 16 * 4), '\0');
    const auto bound = static_cast<qsizetype>(calc::max_image_data_bytes({16, 12, 8, 6, false}));
    // Blocks of five bytes fill the rest; this size is one where they fit exactly.
    const qsizetype rest = bound - 6 - lines.size();
    Q_ASSERT(rest % 5 == 0);
    QByteArray header(13, '\0');
    put_big_endian(header, 0, 16);
    put_big_endian(header, 4, 12);
    header[8] = 8;
    header[9] = 6;
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + png_chunk("IHDR", header) +
           png_chunk("IDAT", stored_zlib(lines, static_cast<int>(rest / 5)) + QByteArray(extra, '\0')) +
           png_chunk("IEND", {});
}

// A zTXt chunk of exactly `size` bytes of data, whose text is stored, not compressed.
QByteArray text_chunk_of(qsizetype size) {
    const QByteArray keyword("Comment\0\0", 9);  // a keyword, its end and the method
    return png_chunk("zTXt", keyword + stored_zlib(QByteArray(size - keyword.size() - 11, 't'), 1));
}

// A zlib stream of `mebibytes` MiB of zeros in about 1 kB each: a mebibyte of zeros
// deflated and flushed so that its blocks refer to nothing before them, repeated, then a
// last empty block and the check value (Adler-32 of n zeros: 1 in the low half, n modulo
// 65521 in the high).
QByteArray zeros_bomb(int mebibytes) {
    const QByteArray zeros(1 << 20, '\0');
    QByteArray out(static_cast<qsizetype>(compressBound(static_cast<uLong>(zeros.size()))) + 64, '\0');
    z_stream z{};
    deflateInit(&z, 9);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
    z.avail_in = static_cast<uInt>(zeros.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FULL_FLUSH);
    const QByteArray blocks = out.first(static_cast<qsizetype>(z.total_out)).sliced(2);
    QByteArray bomb = out.first(2) + blocks.repeated(mebibytes);
    const auto flushed = static_cast<qsizetype>(z.total_out);
    deflate(&z, Z_FINISH);
    bomb += out.sliced(flushed, static_cast<qsizetype>(z.total_out) - flushed - 4);
    deflateEnd(&z);
    const QByteArray check(4, '\0');
    bomb += check;
    const auto bytes = static_cast<std::uint64_t>(mebibytes) << 20;
    put_big_endian(bomb, bomb.size() - 4, static_cast<std::uint32_t>(bytes % 65521u) << 16 | 1u);
    return bomb;
}

// The PNG files with a bomb in each kind of compressed stream.
QByteArray bomb_in_image_data(int mebibytes) {
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + png_of_zeros(0).sliced(8, 25) +
           png_chunk("IDAT", zeros_bomb(mebibytes)) + png_chunk("IEND", {});
}
QByteArray bomb_in_text(int mebibytes) {
    return png_of_zeros(0, png_chunk("zTXt", QByteArray("Comment\0\0", 9) + zeros_bomb(mebibytes)));
}
QByteArray bomb_in_profile(int mebibytes) {
    return png_of_zeros(0, png_chunk("iCCP", QByteArray("Profile\0\0", 9) + zeros_bomb(mebibytes)));
}

MakeEntry file_of(const QByteArray& bytes) {
    return [bytes](const QString& path) { QVERIFY(write_file(path, bytes)); };
}

// A valid 256-pixel image followed by zeros up to `size` bytes: the decoder stops at the
// image's end, so only the file's size can refuse it.
MakeEntry padded_png(qint64 size) {
    return [size](const QString& path) {
        QVERIFY(write_file(path, png_of(QSize(256, 256))));
        QVERIFY(QFile::resize(path, size));
    };
}

struct BadEntry {
    const char* name;
    MakeEntry make;
    const char* reason;  // in the start-up message
};

// Entries that break a rule for the program's image files: each is refused at once,
// without blocking, without reading past the size limit, and, but for the faults that only
// decoding finds, before anything is inflated.
std::vector<BadEntry> bad_entries() {
    const auto file_bytes = static_cast<qint64>(calc::MAX_IMAGE_FILE_BYTES);
    return {
        {"missing", [](const QString&) {}, "No such file"},
        // Files that are no PNG say so, whatever their name.
        {"not an image", file_of("this is not a PNG"), "not a PNG image"},
        {"empty file", file_of(""), "not a PNG image"},
        {"JPEG", file_of(QByteArray("\xff\xd8\xff\xe0\0\x10JFIF\0\1\1\0", 14)), "not a PNG image"},
        {"GIF", file_of(QByteArray("GIF89a\1\0\1\0\0\0\0;", 14)), "not a PNG image"},
        {"SVG", file_of(R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"/>)"),
         "not a PNG image"},
        {"truncated PNG", file_of(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)),
         "PNG header is damaged"},
        // 64 MiB of data after the image, from a 66 kB file: Qt's reader would be handed it
        // all, and the largest file would carry 256 MiB this way.
        {"image data past what the image needs", file_of(png_of_zeros(64 << 20)),
         "image data is more than the 2194 bytes that a 16 x 16 image of its kind can take"},
        // A gibibyte of zeros in each kind of compressed stream, about 1 MB of file, is
        // refused by the file's size alone; 192 MiB, within it, by the chunks' sizes.
        {"1 GiB bomb in the image data", file_of(bomb_in_image_data(1024)), "larger than 262144 bytes"},
        {"1 GiB bomb in compressed text", file_of(bomb_in_text(1024)), "larger than 262144 bytes"},
        {"1 GiB bomb in the colour profile", file_of(bomb_in_profile(1024)), "larger than 262144 bytes"},
        {"bomb in the image data", file_of(bomb_in_image_data(192)),
         "image data is more than the 2194 bytes"},
        {"bomb in compressed text", file_of(bomb_in_text(192)),
         "compressed text and colour profile are more than 65536 bytes"},
        {"bomb in the colour profile", file_of(bomb_in_profile(192)),
         "compressed text and colour profile are more than 65536 bytes"},
        // One byte past the bounds of the walk.
        {"image data one byte past its bound", file_of(png_at_image_data_bound(1)),
         "image data is more than the 1901 bytes that a 16 x 12 image of its kind can take"},
        {"compressed text one byte past its bound",
         file_of(png_of_zeros(0, text_chunk_of(static_cast<qsizetype>(calc::MAX_PNG_METADATA_BYTES) + 1))),
         "compressed text and colour profile are more than 65536 bytes"},
        {"cut off", file_of(png_of(QSize(256, 256)).first(300)), "the PNG file is cut off"},
        {"wrong checksum",
         file_of([] {
             QByteArray png = png_of(QSize(256, 256));
             png[60] = static_cast<char>(png[60] ^ 1);
             return png;
         }()),
         "chunk is damaged (wrong checksum)"},
        {"palette image without a palette", file_of(png_of_lines(3, QByteArray(16 * 17, '\0'))),
         "it has no palette before its image data"},
        {"image data split by another chunk",
         file_of([] {
             const QByteArray data = qCompress(QByteArray(16 * (1 + 16 * 4), '\0'), 9).sliced(4);
             return QByteArray("\x89PNG\r\n\x1a\n", 8) + png_of_zeros(0).sliced(8, 25) +
                    png_chunk("IDAT", data.first(4)) + png_chunk("tEXt", QByteArray("A\0b", 3)) +
                    png_chunk("IDAT", data.sliced(4)) + png_chunk("IEND", {});
         }()),
         "its image data is split by other chunks"},
        {"unknown critical chunk", file_of(png_of_zeros(0, png_chunk("CRIT", "x"))),
         "it needs a kind of chunk that is not part of PNG (CRIT)"},
        // Faults that only decoding finds: Qt's image library writes a line of its own on
        // standard error before the message.
        {"image data ending early", file_of(png_of_zeros(-16)), "it does not decode"},
        {"line of an unknown filter type",
         file_of(png_of_lines(6, QByteArray(16 * (1 + 16 * 4), '\0').replace(0, 1, "\5"))),
         "it does not decode"},
        {"folder", [](const QString& path) { QVERIFY(QDir().mkdir(path)); },
         "not a regular file"},
        // Opening a pipe for reading would wait for a writer for ever.
        {"pipe", [](const QString& path) { QCOMPARE(::mkfifo(QFile::encodeName(path), 0600), 0); },
         "not a regular file"},
        // A device with no end.
        {"link to /dev/zero",
         [](const QString& path) { QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path)); },
         "not a regular file"},
        // The smallest file past the limit.
        {"one byte past the size limit", padded_png(file_bytes + 1), "larger than 262144 bytes"},
        // Sparse: the size alone is refused, nothing is read.
        {"three gibibytes", padded_png(3ll << 30), "larger than 262144 bytes"},
        {"one pixel too wide", file_of(png_of(QSize(calc::MAX_IMAGE_EDGE + 1, 1))),
         "1025 x 1 pixels"},
        {"one pixel too high", file_of(png_of(QSize(1, calc::MAX_IMAGE_EDGE + 1))),
         "1 x 1025 pixels"},
        // Small on disk, 30000 x 30000 pixels when decoded.
        {"image bomb", file_of(png_header_claiming(30000)), "30000 x 30000 pixels"},
    };
}

QString assets_file(const QString& base_dir, std::string_view name) {
    return base_dir + QStringLiteral("/assets/") +
           QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// n! in decimal, by schoolbook multiplication: a check that shares no code with the engine.
QString factorial_text(int n) {
    std::vector<int> digits{1};  // least significant first
    for (int factor = 2; factor <= n; ++factor) {
        int carry = 0;
        for (int& digit : digits) {
            const int product = digit * factor + carry;
            digit = product % 10;
            carry = product / 10;
        }
        for (; carry > 0; carry /= 10) digits.push_back(carry % 10);
    }
    std::string text;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it)
        text.push_back(static_cast<char>('0' + *it));
    return QString::fromStdString(text);
}

// Between the field's edges and the text inside it: the frame, a margin and padding.
constexpr int EDGE_INSET = 6;

// The display as assistive technology reads it.
QAccessibleTextInterface* text_of(DisplayField& field) {
    QAccessibleInterface* display = QAccessible::queryAccessibleInterface(&field);
    return display != nullptr ? display->textInterface() : nullptr;
}

QString shown(DisplayField& field) {
    QAccessibleTextInterface* text = text_of(field);
    return text->text(0, text->characterCount());
}

QString selected(DisplayField& field) {
    int start = 0;
    int end = 0;
    text_of(field)->selection(0, &start, &end);
    return text_of(field)->text(start, end);
}

int cursor_of(DisplayField& field) { return text_of(field)->cursorPosition(); }

// A character's rectangle, in the field's coordinates.
QRect character_in(DisplayField& field, int offset) {
    return text_of(field)->characterRect(offset).translated(-field.mapToGlobal(QPoint(0, 0)));
}

// The edges of the field beyond which text lies: where its first or last character is.
Qt::Edges hidden_edges(DisplayField& field) {
    const int count = text_of(field)->characterCount();
    Qt::Edges edges;
    if (count > 0 && character_in(field, 0).left() < 0) edges |= Qt::LeftEdge;
    if (count > 0 && character_in(field, count - 1).right() >= field.width()) {
        edges |= Qt::RightEdge;
    }
    return edges;
}

// Buttons that make the engine show a message, for each message.
QStringList clicks_showing(const QString& message) {
    const std::pair<const char*, QStringList> rows[] = {
        {"Syntax Error", {"+"}},
        {"Cannot divide by zero", {"1", "÷", "0", "="}},
        {"Result is too high", {"1", "0", "^", "9", "9", "9", "="}},
    };
    for (const auto& [text, clicks] : rows) {
        if (message == QString::fromUtf8(text)) return clicks;
    }
    return {};
}

// Selects the whole display with Ctrl+A and copies it with Ctrl+C, as a user does.
QString copied(QWindow* window) {
    QGuiApplication::clipboard()->clear();
    QTest::sendKeyEvent(QTest::Click, window, Qt::Key_A, "\x01", Qt::ControlModifier);
    QTest::sendKeyEvent(QTest::Click, window, Qt::Key_C, "\x03", Qt::ControlModifier);
    return QGuiApplication::clipboard()->text();
}

// Columns that hold text, in a drawing of the field: the columns where some pixel inside
// the frame is much brighter than the field's dark base. The text is clipped 2 pixels
// outside its area.
std::vector<int> text_columns(DisplayField& field) {
    const QImage image = field.grab().toImage();
    std::vector<int> columns;
    for (int x = EDGE_INSET - 3; x <= image.width() - EDGE_INSET + 2; ++x) {
        for (int y = EDGE_INSET - 3; y <= image.height() - EDGE_INSET + 2; ++y) {
            if (qGray(image.pixel(x, y)) > 128) {
                columns.push_back(x);
                break;
            }
        }
    }
    return columns;
}

}  // namespace

Q_DECLARE_METATYPE(Route)
Q_DECLARE_METATYPE(Key)
Q_DECLARE_METATYPE(QList<Key>)
Q_DECLARE_METATYPE(MakeEntry)

class WindowTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();

    void buttons_hand_their_identifier_to_the_engine_data();
    void buttons_hand_their_identifier_to_the_engine();
    void key_events_carry_keysym_and_text_data();
    void key_events_carry_keysym_and_text();
    void keys_reach_the_engine_once_data();
    void keys_reach_the_engine_once();
    void input_method_text_reaches_the_engine_data();
    void input_method_text_reaches_the_engine();
    void display_text_can_be_selected_and_copied();
    void sizes_follow_the_width_setting_data();
    void sizes_follow_the_width_setting();
    void widgets_stand_where_the_metrics_say_data();
    void widgets_stand_where_the_metrics_say();
    void messages_show_whole_data();
    void messages_show_whole();
    void superscripts_come_from_one_face();
    void long_result_is_marked_scrolled_and_copied();
    void text_that_fits_stays_put_data();
    void text_that_fits_stays_put();
    void keys_move_and_select_by_numbers_data();
    void keys_move_and_select_by_numbers();
    void selection_dragged_past_an_edge_keeps_growing();
    void long_entry_is_shown_and_copied_whole();
    void no_menu_takes_the_keyboard();
    void display_is_named_for_assistive_technology();
    void clicks_select_a_number_then_the_line_data();
    void clicks_select_a_number_then_the_line();
    void display_frame_shows_the_focus();
    void outside_resize_is_undone();
    void tooltip_follows_enter_and_leave_data();
    void tooltip_follows_enter_and_leave();
    void tooltip_shows_its_text_on_one_line();
    void tooltip_ends_inside_the_window_data();
    void tooltip_ends_inside_the_window();
    void one_popup_across_tooltips();
    void one_popup_per_group();
    void palette_image_scales_without_dithering();
    void bad_image_stops_startup_data();
    void bad_image_stops_startup();
    void images_at_the_bounds_load_data();
    void images_at_the_bounds_load();
    void bad_icon_is_left_out_data();
    void bad_icon_is_left_out();
    void only_shipped_icons_are_read();
    void larger_icon_sizes_follow_the_first_frame();
    void display_keeps_the_focus();
    void long_results_are_spoken_as_a_summary();
    void paste_types_the_clipboard_data();
    void paste_types_the_clipboard();
    void window_fits_the_screen_data();
    void window_fits_the_screen();

  private:
    std::unique_ptr<App> shown_app(int width = 400);
    static DisplayField* display_of(App& app);
    static void click(App& app, const QStringList& identifiers);
    static void press(App& app, Qt::Key key, const QString& text,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static QPushButton* button_of(App& app, const QString& identifier);
    static void write_images(const QString& base_dir);
    static QList<QWidget*> popups_of(const QWidget& widget);

    QTemporaryDir base;
    std::unique_ptr<QTemporaryDir> home;
};

void WindowTest::initTestCase() {
    QVERIFY(base.isValid());
    write_images(base.path());
}

void WindowTest::init() {
    home = std::make_unique<QTemporaryDir>();
    QVERIFY(home->isValid());
    qputenv("HOME", QFile::encodeName(home->path()));
}

void WindowTest::write_images(const QString& base_dir) {
    QVERIFY(QDir(base_dir).mkpath(QStringLiteral("assets")));
    QImage image(256, 256, QImage::Format_ARGB32);
    image.fill(QColor(0x40, 0x80, 0xc0));
    for (const auto& config : calc::BUTTONS_CONFIG) {
        const QString name = QString::fromUtf8(config.texture_file.data(),
                                               static_cast<qsizetype>(config.texture_file.size()));
        QVERIFY(image.save(base_dir + QStringLiteral("/assets/") + name, "PNG"));
    }
}

QList<QWidget*> WindowTest::popups_of(const QWidget& widget) {
    QList<QWidget*> windows;
    for (QWidget* child : widget.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow()) windows.append(child);
    }
    return windows;
}

std::unique_ptr<App> WindowTest::shown_app(int width) {
    const QString folder = home->path() + QStringLiteral("/.config/quorvane");
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/setup.ini"));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QStringLiteral("[Settings]\nwidth = %1\n").arg(width).toLatin1());
    }
    file.close();

    auto app = std::make_unique<App>(QFile::encodeName(base.path()).toStdString());
    app->show();
    if (!QTest::qWaitForWindowExposed(app.get())) return nullptr;
    return app;
}

DisplayField* WindowTest::display_of(App& app) {
    return app.findChild<DisplayField*>(QStringLiteral("display"));
}

void WindowTest::click(App& app, const QStringList& identifiers) {
    for (const QString& identifier : identifiers) {
        QPushButton* button = button_of(app, identifier);
        QVERIFY2(button, qPrintable(identifier));
        QTest::mouseClick(button, Qt::LeftButton);
    }
}

// A key as the window system delivers it: to the native window, then to the focus widget.
void WindowTest::press(App& app, Qt::Key key, const QString& text,
                       Qt::KeyboardModifiers modifiers) {
    QTest::sendKeyEvent(QTest::Click, app.windowHandle(), key, text, modifiers);
}

QPushButton* WindowTest::button_of(App& app, const QString& identifier) {
    return app.findChild<QPushButton*>(QStringLiteral("button_") + identifier);
}

void WindowTest::buttons_hand_their_identifier_to_the_engine_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("display");

    // Each row is named by the identifiers it clicks.
    const auto row = [](const QStringList& clicks, const QString& display) {
        QTest::newRow(qPrintable(clicks.join(QLatin1Char(' ')))) << clicks << display;
    };
    for (int digit = 0; digit <= 9; ++digit) {
        row({QString::number(digit)}, QString::number(digit));
    }
    row({"7", "."}, "7.");
    row({"7", "+"}, "7+");
    row({"7", "-"}, "7-");
    row({"7", "x"}, "7x");
    row({"7", "÷"}, "7÷");
    row({"2", "^", "3"}, "2³");
    row({"3", "sqrt", "8"}, "³√8");
    row({"3", "x!"}, "3!");
    row({"ln", "2"}, "ln2");
    row({"7", "AC"}, "");
    row({"7", "8", "DEL"}, "7");
    row({"2", "+", "3", "="}, "5");
}

void WindowTest::buttons_hand_their_identifier_to_the_engine() {
    QFETCH(QStringList, clicks);
    QFETCH(QString, display);

    const auto app = shown_app();
    QVERIFY(app);
    click(*app, clicks);
    QCOMPARE(shown(*display_of(*app)), display);
}

void WindowTest::key_events_carry_keysym_and_text_data() {
    QTest::addColumn<Key>("key");
    QTest::addColumn<quint32>("native_keysym");  // 0: none, as offscreen and in QTest
    QTest::addColumn<QString>("keysym");

    // With an X keysym at hand, its name counts, whatever Qt made of the key.
    QTest::newRow("X keysym Return")
        << Key{Qt::Key_Return, Qt::NoModifier, "\r"} << 0xff0du << "Return";
    QTest::newRow("X keysym KP_Enter")
        << Key{Qt::Key_Enter, Qt::KeypadModifier, "\r"} << 0xff8du << "KP_Enter";
    QTest::newRow("X keysym KP_Separator")
        << Key{Qt::Key_Comma, Qt::KeypadModifier, ","} << 0xffacu << "KP_Separator";
    // Without one, Qt's key and the keypad flag decide.
    QTest::newRow("Return") << Key{Qt::Key_Return, Qt::NoModifier, "\r"} << 0u << "Return";
    QTest::newRow("keypad Enter") << Key{Qt::Key_Enter, Qt::KeypadModifier, "\r"} << 0u
                                  << "KP_Enter";
    QTest::newRow("Backspace with Control")
        << Key{Qt::Key_Backspace, Qt::ControlModifier, "\b"} << 0u << "BackSpace";
    QTest::newRow("digit") << Key{Qt::Key_7, Qt::NoModifier, "7"} << 0u << "7";
    QTest::newRow("keypad digit") << Key{Qt::Key_7, Qt::KeypadModifier, "7"} << 0u << "KP_7";
    QTest::newRow("asterisk") << Key{Qt::Key_Asterisk, Qt::NoModifier, "*"} << 0u << "asterisk";
    QTest::newRow("keypad asterisk")
        << Key{Qt::Key_Asterisk, Qt::KeypadModifier, "*"} << 0u << "KP_Multiply";
    QTest::newRow("comma") << Key{Qt::Key_Comma, Qt::NoModifier, ","} << 0u << "comma";
    QTest::newRow("circumflex") << Key{Qt::Key_AsciiCircum, Qt::NoModifier, "^"} << 0u
                                << "asciicircum";
    QTest::newRow("letter in lower case") << Key{Qt::Key_X, Qt::NoModifier, "x"} << 0u << "x";
    QTest::newRow("letter in upper case") << Key{Qt::Key_X, Qt::ShiftModifier, "X"} << 0u << "X";
    // Control turns the text into a control character; the key's name stays the letter.
    QTest::newRow("Ctrl+C") << Key{Qt::Key_C, Qt::ControlModifier, "\x03"} << 0u << "c";
    QTest::newRow("Shift alone") << Key{Qt::Key_Shift, Qt::ShiftModifier, ""} << 0u << "Shift_L";
    QTest::newRow("F5") << Key{Qt::Key_F5, Qt::NoModifier, ""} << 0u << "F5";
}

void WindowTest::key_events_carry_keysym_and_text() {
    QFETCH(Key, key);
    QFETCH(quint32, native_keysym);
    QFETCH(QString, keysym);

    const QKeyEvent event(QEvent::KeyPress, key.key, key.modifiers, 0, native_keysym, 0, key.text);
    const calc::KeyEvent converted = calc::to_key_event(event, true);
    QCOMPARE(QString::fromStdString(converted.keysym), keysym);
    QCOMPARE(QString::fromStdString(converted.text), key.text);
}

void WindowTest::keys_reach_the_engine_once_data() {
    QTest::addColumn<Route>("route");
    QTest::addColumn<QString>("typed_before");
    QTest::addColumn<Key>("key");
    QTest::addColumn<QString>("display");

    struct Case {
        const char* name;
        const char* typed_before;
        Key key;
        const char* display;
    };
    const Case cases[] = {
        {"digit", "", {Qt::Key_7, Qt::NoModifier, "7"}, "7"},
        {"keypad digit", "", {Qt::Key_7, Qt::KeypadModifier, "7"}, "7"},
        {"Return evaluates", "2+3", {Qt::Key_Return, Qt::NoModifier, "\r"}, "5"},
        {"keypad Enter does nothing", "2+3", {Qt::Key_Enter, Qt::KeypadModifier, "\r"}, "2+3"},
        {"comma types a point", "7", {Qt::Key_Comma, Qt::NoModifier, ","}, "7."},
        {"asterisk multiplies", "7", {Qt::Key_Asterisk, Qt::NoModifier, "*"}, "7x"},
        {"letter x does nothing", "7", {Qt::Key_X, Qt::NoModifier, "x"}, "7"},
        {"Backspace deletes", "78", {Qt::Key_Backspace, Qt::NoModifier, "\b"}, "7"},
        {"Ctrl+Backspace deletes", "78", {Qt::Key_Backspace, Qt::ControlModifier, "\b"}, "7"},
        {"Escape clears", "78", {Qt::Key_Escape, Qt::NoModifier, "\x1b"}, ""},
        {"Ctrl+C keeps the entry", "78", {Qt::Key_C, Qt::ControlModifier, "\x03"}, "78"},
    };
    const std::pair<Route, const char*> routes[] = {
        {Route::DisplayFocusedViaWindow, "display focused, via window"},
        {Route::NoFocusViaWindow, "nothing focused, via window"},
        {Route::DisplayFocusedDirect, "display focused, direct"},
    };
    for (const auto& [route, route_name] : routes) {
        for (const Case& c : cases) {
            QTest::addRow("%s / %s", c.name, route_name)
                << route << QString::fromUtf8(c.typed_before) << c.key
                << QString::fromUtf8(c.display);
        }
    }
}

void WindowTest::keys_reach_the_engine_once() {
    QFETCH(Route, route);
    QFETCH(QString, typed_before);
    QFETCH(Key, key);
    QFETCH(QString, display);

    const auto app = shown_app();
    QVERIFY(app);
    DisplayField* field = display_of(*app);
    if (route == Route::NoFocusViaWindow) {
        field->clearFocus();
        QVERIFY(!app->focusWidget());
    } else {
        field->setFocus();
        QCOMPARE(app->focusWidget(), field);
    }
    const auto press = [&](const Key& k) {
        if (route == Route::DisplayFocusedDirect) {
            QTest::sendKeyEvent(QTest::Click, field, k.key, k.text, k.modifiers);
        } else {
            QTest::sendKeyEvent(QTest::Click, app->windowHandle(), k.key, k.text, k.modifiers);
        }
    };
    for (const QChar c : typed_before) press(key_for(c));
    QCOMPARE(shown(*field), typed_before);
    press(key);
    QCOMPARE(shown(*field), display);
}

void WindowTest::input_method_text_reaches_the_engine_data() {
    QTest::addColumn<bool>("display_focused");
    QTest::addColumn<QStringList>("commits");  // each committed at once
    QTest::addColumn<QString>("display");

    struct Case {
        const char* name;
        QStringList commits;
        const char* display;
    };
    const Case cases[] = {
        // A dead circumflex, then space, commits "^"; input methods may commit digits too.
        {"composed circumflex", {"2", "^", "3"}, "2³"},
        {"several digits at once", {"12", "+", "345"}, "12+345"},
        {"characters that stand for buttons", {"7", "*", "1", ",", "5"}, "7x1.5"},
        // Several characters that are not all digits are one text, and it is ignored.
        {"mixed texts ignored whole", {"7", "+-", "12+", "5"}, "75"},
    };
    for (const bool focused : {true, false}) {
        for (const Case& c : cases) {
            QTest::addRow("%s / %s", c.name, focused ? "display focused" : "nothing focused")
                << focused << c.commits << QString::fromUtf8(c.display);
        }
    }
}

void WindowTest::input_method_text_reaches_the_engine() {
    QFETCH(bool, display_focused);
    QFETCH(QStringList, commits);
    QFETCH(QString, display);

    const auto app = shown_app();
    QVERIFY(app);
    app->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(app.get()));
    DisplayField* field = display_of(*app);
    if (display_focused) {
        field->setFocus();
    } else {
        field->clearFocus();
    }
    QObject* target = QGuiApplication::focusObject();
    QVERIFY(target);
    QCOMPARE(target == field, display_focused);
    // Input methods compose only for an object that accepts them.
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QApplication::sendEvent(target, &query);
    QVERIFY(query.value(Qt::ImEnabled).toBool());

    // Sent as an input method sends its commits: to the focus object.
    for (const QString& commit : commits) {
        QInputMethodEvent event;
        event.setCommitString(commit);
        QApplication::sendEvent(QGuiApplication::focusObject(), &event);
    }
    QCOMPARE(shown(*field), display);
}

void WindowTest::display_text_can_be_selected_and_copied() {
    const auto app = shown_app();
    QVERIFY(app);
    DisplayField* field = display_of(*app);
    field->setFocus();
    QGuiApplication::clipboard()->clear();
    for (const QChar c : QStringLiteral("2+3")) {
        QTest::sendKeyEvent(QTest::Click, app->windowHandle(), key_for(c).key, QString(c),
                            Qt::NoModifier);
    }
    QTest::sendKeyEvent(QTest::Click, app->windowHandle(), Qt::Key_A, "\x01", Qt::ControlModifier);
    QTest::sendKeyEvent(QTest::Click, app->windowHandle(), Qt::Key_C, "\x03", Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("2+3"));
    QCOMPARE(shown(*field), QStringLiteral("2+3"));
}

void WindowTest::sizes_follow_the_width_setting_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("font_size");
    QTest::addColumn<int>("field_height");  // font size x 1.8, rounded to whole pixels
    QTest::addColumn<int>("icon_size");     // width / 5.5, rounded to whole pixels

    QTest::newRow("smallest width") << 300 << 510 << 27 << 49 << 55;
    QTest::newRow("default width") << 400 << 680 << 36 << 65 << 73;
    QTest::newRow("largest width") << 1000 << 1700 << 90 << 162 << 182;
}

void WindowTest::sizes_follow_the_width_setting() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, font_size);
    QFETCH(int, field_height);
    QFETCH(int, icon_size);

    const auto app = shown_app(width);
    QVERIFY(app);
    QCOMPARE(app->windowTitle(), QStringLiteral("Calculator"));
    QCOMPARE(app->size(), QSize(width, height));
    QCOMPARE(app->minimumSize(), QSize(width, height));
    QCOMPARE(app->maximumSize(), QSize(width, height));

    DisplayField* field = display_of(*app);
    QCOMPARE(shown(*field), QString());
    QVERIFY(QAccessible::queryAccessibleInterface(field)->state().readOnly);
    QCOMPARE(field->font().family(), QStringLiteral("Arial"));
    QCOMPARE(field->font().pixelSize(), font_size);
    // 10 pixels around the display frame, 10 and 5 around the field inside it.
    QCOMPARE(QRect(field->mapTo(app.get(), QPoint(0, 0)), field->size()),
             QRect(20, 15, width - 40, field_height));
    // A text that fits is drawn against the right edge, less the digit's own side bearing.
    click(*app, {"0"});
    const std::vector<int> columns = text_columns(*field);
    const double digit = QFontMetricsF(field->font()).horizontalAdvance(QLatin1Char('0'));
    QVERIFY(!columns.empty());
    QVERIFY2(columns.front() > field->width() / 2, qPrintable(QString::number(columns.front())));
    QVERIFY2(columns.back() >= field->width() - EDGE_INSET - digit / 4,
             qPrintable(QString::number(columns.back())));

    // The button area takes all the height below the display frame, 20 pixels under it.
    const auto* frame = app->findChild<QWidget*>(QStringLiteral("button_frame"));
    QVERIFY(frame);
    const int top = 10 + field_height + 10 + 20;
    QCOMPARE(frame->geometry(), QRect(10, top, width - 20, height - top - 10));
    const auto* grid = qobject_cast<QGridLayout*>(frame->layout());
    QVERIFY(grid);
    QCOMPARE(grid->rowCount(), calc::GRID_ROWS);
    QCOMPARE(grid->columnCount(), calc::GRID_COLS);
    for (int row = 0; row < calc::GRID_ROWS; ++row) {
        for (int col = 0; col < calc::GRID_COLS; ++col) {
            const bool has_button = std::ranges::any_of(
                calc::BUTTONS_CONFIG, [row, col](const calc::ButtonConfig& config) {
                    return config.row == row && config.col == col;
                });
            QCOMPARE(grid->itemAtPosition(row, col) != nullptr, has_button);
        }
    }

    const auto buttons = frame->findChildren<QPushButton*>();
    QCOMPARE(buttons.size(), calc::BUTTONS_CONFIG.size());
    for (const QPushButton* button : buttons) {
        QCOMPARE(button->iconSize(), QSize(icon_size, icon_size));
        QCOMPARE(button->text(), QString());
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    }
    // Screen readers announce each button by the help text of its row.
    for (const calc::ButtonConfig& config : calc::BUTTONS_CONFIG) {
        const QPushButton* button = button_of(*app, from_utf8(config.text));
        QVERIFY2(button, qPrintable(from_utf8(config.text)));
        QCOMPARE(button->accessibleName(), from_utf8(config.tooltip_text));
    }
}

void WindowTest::widgets_stand_where_the_metrics_say_data() {
    QTest::addColumn<int>("width");

    // Odd widths leave shares with a half pixel, which the grid and the metrics must
    // round alike.
    for (const int width : {calc::settings::MIN_W, 333, 400, 555, 777, calc::settings::MAX_W}) {
        QTest::addRow("%d", width) << width;
    }
}

void WindowTest::widgets_stand_where_the_metrics_say() {
    QFETCH(int, width);

    const auto app = shown_app(width);
    QVERIFY(app);
    const auto in_window = [&app](const QWidget& widget) {
        return QRect(widget.mapTo(app.get(), QPoint(0, 0)), widget.size());
    };
    const auto rect = [](calc::metrics::Rect r) { return QRect(r.x, r.y, r.width, r.height); };
    QCOMPARE(app->height(), calc::metrics::window_height(width));
    QCOMPARE(in_window(*display_of(*app)), rect(calc::metrics::display_field(width)));
    const auto* frame = app->findChild<QWidget*>(QStringLiteral("button_frame"));
    QVERIFY(frame);
    QCOMPARE(in_window(*frame), rect(calc::metrics::button_frame(width)));
    for (const calc::ButtonConfig& config : calc::BUTTONS_CONFIG) {
        const QPushButton* button = button_of(*app, from_utf8(config.text));
        QVERIFY2(button, qPrintable(from_utf8(config.text)));
        QCOMPARE(in_window(*button), rect(calc::metrics::button_cell(width, config.row, config.col)));
    }
}

void WindowTest::tooltip_follows_enter_and_leave_data() {
    // E: pointer enters the widget, L: pointer leaves it; the widget's window M: moves,
    // W: loses the pointer, H: hides. A window that moves under a resting pointer, or
    // that it leaves, sends the widget no leave event.
    QTest::addColumn<QString>("events");
    QTest::addColumn<int>("popups");

    QTest::newRow("enter") << "E" << 1;
    QTest::newRow("enter twice") << "EE" << 1;
    QTest::newRow("enter, leave") << "EL" << 0;
    QTest::newRow("leave while hidden") << "L" << 0;
    QTest::newRow("enter, leave, enter") << "ELE" << 1;
    QTest::newRow("enter, window moves") << "EM" << 0;
    QTest::newRow("enter, pointer leaves the window") << "EW" << 0;
    QTest::newRow("enter, window hides") << "EH" << 0;
    QTest::newRow("window moves while hidden") << "M" << 0;
}

void WindowTest::tooltip_follows_enter_and_leave() {
    QFETCH(QString, events);
    QFETCH(int, popups);

    QWidget host;
    host.setGeometry(100, 200, 300, 200);
    QWidget target(&host);
    target.setGeometry(40, 60, 50, 50);
    calc::TooltipGroup group;
    calc::Tooltip tooltip(target, QStringLiteral("Help"), group);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    for (const QChar e : events) {
        if (e == QLatin1Char('E')) {
            QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), target.mapToGlobal(QPointF(1, 1)));
            QApplication::sendEvent(&target, &enter);
        } else if (e == QLatin1Char('L')) {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(&target, &leave);
        } else if (e == QLatin1Char('M')) {
            const QPoint from = host.pos();
            host.move(from + QPoint(40, 0));
            QVERIFY(QTest::qWaitFor([&] { return host.pos() != from; }));
        } else if (e == QLatin1Char('W')) {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(&host, &leave);
        } else {
            host.hide();
        }
    }

    QCOMPARE(popups_of(target).size(), popups);
    QCOMPARE(tooltip.popup() != nullptr, popups == 1);
    if (QWidget* popup = tooltip.popup()) {
        QVERIFY(popup->isVisible());
        QCOMPARE(popup->pos(), target.mapToGlobal(QPoint(0, 0)) - QPoint(0, 30));
        QCOMPARE(popup->pos(), QPoint(140, 230));
    }
}

void WindowTest::tooltip_shows_its_text_on_one_line() {
    const auto app = shown_app();
    QVERIFY(app);
    const calc::ButtonConfig* ln = calc::find_button("ln");
    QVERIFY(ln);
    QPushButton* button = button_of(*app, from_utf8(ln->text));
    QVERIFY(button);
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), button->mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(button, &enter);

    QCOMPARE(popups_of(*button).size(), 1);
    QWidget* popup = popups_of(*button).front();
    const auto* label = popup->findChild<QLabel*>();
    QVERIFY(label);
    QCOMPARE(label->text(), from_utf8(ln->tooltip_text));
    QCOMPARE(label->font().pointSize(), 20);
    // One line of text with 15 pixels of space and a 1-pixel border left and right, 13 and 1
    // above and below.
    const QSize line =
        QFontMetrics(label->font()).boundingRect(QRect(), Qt::TextSingleLine, label->text()).size();
    QCOMPARE(popup->size(), line + QSize(32, 28));
    const QImage look = popup->grab().toImage();
    QCOMPARE(look.pixelColor(5, popup->height() / 2), QColor(0x2b, 0x2b, 0x2b));
    QCOMPARE(popup->pos(), button->mapToGlobal(QPoint(0, 0)) - QPoint(0, 30));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    QVERIFY(popups_of(*button).isEmpty());
}

void WindowTest::tooltip_ends_inside_the_window_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("button_id");
    QTest::addColumn<bool>("moved_left");

    const QString del = from_utf8(calc::identifier(calc::Command::Delete));
    // The right-most column at the narrowest width: its help runs past the window's edge.
    QTest::newRow("DEL at width 300") << 300 << del << true;
    QTest::newRow("7 at width 300") << 300 << QStringLiteral("7") << false;
    QTest::newRow("DEL at width 1000") << 1000 << del << false;
}

void WindowTest::tooltip_ends_inside_the_window() {
    QFETCH(int, width);
    QFETCH(QString, button_id);
    QFETCH(bool, moved_left);

    const auto app = shown_app(width);
    QVERIFY(app);
    QPushButton* button = button_of(*app, button_id);
    QVERIFY(button);
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), button->mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(button, &enter);
    QCOMPARE(popups_of(*button).size(), 1);
    const QWidget* popup = popups_of(*button).front();

    const QPoint corner = button->mapToGlobal(QPoint(0, 0));
    const int window_right = app->mapToGlobal(QPoint(app->width(), 0)).x();
    QCOMPARE(popup->y(), corner.y() - 30);
    if (moved_left) {
        QCOMPARE(popup->x() + popup->width(), window_right);
        QVERIFY(popup->x() < corner.x());
    } else {
        QCOMPARE(popup->x(), corner.x());
        QVERIFY(popup->x() + popup->width() <= window_right);
    }
}

void WindowTest::one_popup_across_tooltips() {
    QWidget host;
    host.setGeometry(100, 200, 300, 200);
    QWidget first(&host);
    first.setGeometry(10, 60, 50, 50);
    QWidget second(&host);
    second.setGeometry(70, 60, 50, 50);
    calc::TooltipGroup group;
    calc::Tooltip first_tooltip(first, QStringLiteral("First"), group);
    calc::Tooltip second_tooltip(second, QStringLiteral("Second"), group);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    // The second widget's enter arrives before the first one's leave.
    for (QWidget* widget : {&first, &second}) {
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), widget->mapToGlobal(QPointF(1, 1)));
        QApplication::sendEvent(widget, &enter);
    }
    QVERIFY(popups_of(first).isEmpty());
    QCOMPARE(popups_of(second).size(), 1);
    QVERIFY(!first_tooltip.popup());
    QVERIFY(second_tooltip.popup());

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&first, &leave);
    QCOMPARE(popups_of(second).size(), 1);
}

// The rule belongs to a group, not to the program: two windows each keep their own pop-up.
void WindowTest::one_popup_per_group() {
    QWidget left_host;
    left_host.setGeometry(100, 200, 200, 200);
    QWidget right_host;
    right_host.setGeometry(400, 200, 200, 200);
    QWidget left(&left_host);
    left.setGeometry(10, 60, 50, 50);
    QWidget right(&right_host);
    right.setGeometry(10, 60, 50, 50);
    calc::TooltipGroup left_group;
    calc::TooltipGroup right_group;
    calc::Tooltip left_tooltip(left, QStringLiteral("Left"), left_group);
    calc::Tooltip right_tooltip(right, QStringLiteral("Right"), right_group);
    left_host.show();
    right_host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&left_host));
    QVERIFY(QTest::qWaitForWindowExposed(&right_host));

    for (QWidget* widget : {&left, &right}) {
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), widget->mapToGlobal(QPointF(1, 1)));
        QApplication::sendEvent(widget, &enter);
    }
    QVERIFY(left_tooltip.popup());
    QVERIFY(right_tooltip.popup());

    // A tooltip that goes while its pop-up shows leaves its group free for the next.
    {
        calc::Tooltip brief(left_host, QStringLiteral("Brief"), left_group);
        brief.show_tooltip();
        QVERIFY(!left_tooltip.popup());
        QVERIFY(brief.popup());
    }
    left_tooltip.show_tooltip();
    QVERIFY(left_tooltip.popup());
    QVERIFY(right_tooltip.popup());
}

void WindowTest::messages_show_whole_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("message");

    for (const int width : {calc::settings::MIN_W, 400, calc::settings::MAX_W}) {
        for (const std::string_view message : calc::MESSAGES) {
            const QString text =
                QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
            QTest::addRow("%s at %d", qPrintable(text), width) << width << text;
        }
    }
}

void WindowTest::messages_show_whole() {
    QFETCH(int, width);
    QFETCH(QString, message);

    const auto app = shown_app(width);
    QVERIFY(app);
    DisplayField* field = display_of(*app);
    const QFont base_font = field->font();
    const QStringList clicks = clicks_showing(message);
    QVERIFY2(!clicks.isEmpty(), qPrintable(QStringLiteral("no clicks show ") + message));
    click(*app, clicks);
    QCOMPARE(shown(*field), message);
    // The size never shrinks; at most the message is condensed sideways.
    QCOMPARE(field->font().pixelSize(), base_font.pixelSize());
    QVERIFY(field->font().stretch() <= 100);
    QTest::qWait(0);
    QCOMPARE(hidden_edges(*field), Qt::Edges());
    // Drawn, the text keeps clear of both edges of the area it is clipped to.
    const QRect first = character_in(*field, 0);
    const QRect last = character_in(*field, static_cast<int>(message.size()) - 1);
    QVERIFY2(first.left() >= EDGE_INSET - 1 && last.right() <= field->width() - EDGE_INSET,
             qPrintable(QStringLiteral("%1 to %2 in %3 px")
                            .arg(first.left())
                            .arg(last.right())
                            .arg(field->width())));
    const std::vector<int> columns = text_columns(*field);
    QVERIFY(!columns.empty());
    QVERIFY2(columns.front() >= EDGE_INSET - 2, qPrintable(QString::number(columns.front())));
    QVERIFY2(columns.back() <= field->width() - EDGE_INSET + 1,
             qPrintable(QString::number(columns.back())));

    // Any other text is back in the uncondensed font.
    click(*app, {"1", "2"});
    QCOMPARE(field->font(), base_font);
}

void WindowTest::superscripts_come_from_one_face() {
    const auto app = shown_app();
    QVERIFY(app);
    const QFont font = display_of(*app)->font();
    QCOMPARE(font.family(), QString::fromLatin1(calc::FONT_FAMILY));
    const QString characters = QStringLiteral("0123456789.") + QString::fromUtf8("⁰¹²³⁴⁵⁶⁷⁸⁹·√÷");
    for (const QChar c : characters) {
        QTextLayout layout(QString(c), font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        QCOMPARE(runs.size(), 1);
        QVERIFY2(runs.front().rawFont().familyName() == QString::fromLatin1(calc::FONT_STAND_IN),
                 qPrintable(QStringLiteral("U+%1 from %2")
                                .arg(c.unicode(), 4, 16, QLatin1Char('0'))
                                .arg(runs.front().rawFont().familyName())));
    }
}

void WindowTest::text_that_fits_stays_put_data() {
    QTest::addColumn<Key>("key");

    QTest::newRow("Home") << Key{Qt::Key_Home, Qt::NoModifier, ""};
    QTest::newRow("End") << Key{Qt::Key_End, Qt::NoModifier, ""};
    QTest::newRow("Shift+Home") << Key{Qt::Key_Home, Qt::ShiftModifier, ""};
    QTest::newRow("Shift+End") << Key{Qt::Key_End, Qt::ShiftModifier, ""};
    QTest::newRow("Ctrl+Home") << Key{Qt::Key_Home, Qt::ControlModifier, ""};
    QTest::newRow("Left") << Key{Qt::Key_Left, Qt::NoModifier, ""};
    QTest::newRow("Shift+Left") << Key{Qt::Key_Left, Qt::ShiftModifier, ""};
    QTest::newRow("Ctrl+Left") << Key{Qt::Key_Left, Qt::ControlModifier, ""};
    QTest::newRow("Ctrl+Shift+Left")
        << Key{Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier, ""};
    QTest::newRow("Ctrl+A") << Key{Qt::Key_A, Qt::ControlModifier, "\x01"};
}

// A text that fits the field stands against its right edge, whatever key moves the cursor
// or selects; the view scrolls only a text that does not fit.
void WindowTest::text_that_fits_stays_put() {
    QFETCH(Key, key);

    const auto app = shown_app();
    QVERIFY(app);
    DisplayField* field = display_of(*app);
    field->setFocus();
    // Two messages, the widest ones, and a short result.
    for (const QStringList& clicks :
         {clicks_showing("Result is too high"), clicks_showing("Cannot divide by zero"),
          QStringList{"AC", "2", "+", "3", "="}}) {
        click(*app, clicks);
        field->repaint();
        const QString text = shown(*field);
        const int last = static_cast<int>(text.size()) - 1;
        const QRect first_before = character_in(*field, 0);
        const QRect last_before = character_in(*field, last);
        // Twice: a second press of an end key must not move it either.
        for (int i = 0; i < 2; ++i) press(*app, key.key, key.text, key.modifiers);
        field->repaint();
        QCOMPARE(shown(*field), text);
        QCOMPARE(character_in(*field, 0), first_before);
        QCOMPARE(character_in(*field, last), last_before);
        QCOMPARE(hidden_edges(*field), Qt::Edges());
    }
}

void WindowTest::keys_move_and_select_by_numbers_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QList<Key>>("keys");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("selection");

    const Key left{Qt::Key_Left, Qt::ControlModifier, ""};
    const Key right{Qt::Key_Right, Qt::ControlModifier, ""};
    const Key select_left{Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier, ""};
    const Key select_right{Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier, ""};
    const Key home{Qt::Key_Home, Qt::NoModifier, ""};
    const QStringList sum{"1", "2", "+", "3", "4"};

    // From the end of 12+34.
    QTest::newRow("to the last number") << sum << QList<Key>{left} << 3 << "";
    QTest::newRow("to the first number") << sum << QList<Key>{left, left} << 0 << "";
    QTest::newRow("stays at the start") << sum << QList<Key>{left, left, left} << 0 << "";
    QTest::newRow("select the last number") << sum << QList<Key>{select_left} << 3 << "34";
    QTest::newRow("select two numbers")
        << sum << QList<Key>{select_left, select_left} << 0 << "12+34";
    // From the start of 12+34: to the end of each number.
    QTest::newRow("to the end of the first number") << sum << QList<Key>{home, right} << 2 << "";
    QTest::newRow("to the end of the next number")
        << sum << QList<Key>{home, right, right} << 5 << "";
    QTest::newRow("select the first number") << sum << QList<Key>{home, select_right} << 2 << "12";
    QTest::newRow("select on past an operator")
        << sum << QList<Key>{home, select_right, select_right} << 5 << "12+34";
    // The operator x is a letter, yet it separates numbers.
    QTest::newRow("x separates") << QStringList{"2", "x", "3"} << QList<Key>{left} << 2 << "";
    // 2¹⁰x3: the exponent is a number of its own.
    QTest::newRow("exponent") << QStringList{"2", "^", "1", "0", "x", "3"}
                              << QList<Key>{select_left, select_left} << 1 << "¹⁰x3";
    // ³√8: the degree, the radicand.
    QTest::newRow("root") << QStringList{"3", "sqrt", "8"} << QList<Key>{left, left} << 0 << "";
    // 2⁹·⁹⁹⁹⁹⁵⁰⁰⁰⁰³⁹⁸⁸⁴¹e-⁰⁶+, an exponent ln 1.00001 with an exponent of its own.
    QTest::newRow("exponent with an exponent")
        << QStringList{"2", "^", "ln", "1", ".", "0", "0", "0", "0", "1", "+"}
        << QList<Key>{select_left} << 1 << "⁹·⁹⁹⁹⁹⁵⁰⁰⁰⁰³⁹⁸⁸⁴¹e-⁰⁶+";
    QTest::newRow("message by words") << clicks_showing("Cannot divide by zero")
                                      << QList<Key>{select_left, select_left} << 14 << "by zero";
}

void WindowTest::keys_move_and_select_by_numbers() {
    QFETCH(QStringList, clicks);
    QFETCH(QList<Key>, keys);
    QFETCH(int, cursor);
    QFETCH(QString, selection);

    const auto app = shown_app();
    QVERIFY(app);
    DisplayField* field = display_of(*app);
    field->setFocus();
    click(*app, clicks);
    const QString text = shown(*field);
    for (const Key& key : keys) press(*app, key.key, key.text, key.modifiers);
    QCOMPARE(cursor_of(*field), cursor);
    QCOMPARE(selected(*field), selection);
    QCOMPARE(shown(*field), text);
}

void WindowTest::long_result_is_marked_scrolled_and_copied() {
    const auto app = shown_app();
    QVERIFY(app);
    DisplayField* field = display_of(*app);
    field->setFocus();

    click(*app, {"2", "+", "3"});
    QTest::qWait(0);
    QCOMPARE(hidden_edges(*field), Qt::Edges());

    click(*app, {"AC", "9", "9", "9", "x!", "="});
    const QString exact = factorial_text(999);
    QCOMPARE(exact.size(), 2565);
    QCOMPARE(shown(*field), exact);
    QCOMPARE(copied(app->windowHandle()), exact);

    // A result is shown from its end, faded where the digits run on to the left.
    press(*app, Qt::Key_End, QString());
    QTest::qWait(0);
    field->repaint();
    QCOMPARE(hidden_edges(*field), Qt::LeftEdge);
    // Digits fill the line from edge to edge; the fade leaves the first few columns dark.
    const std::vector<int> columns = text_columns(*field);
    QVERIFY(!columns.empty());
    QVERIFY2(columns.front() >= EDGE_INSET + 3, qPrintable(QString::number(columns.front())));
    QVERIFY(columns.back() >= field->width() - EDGE_INSET - 5);

    press(*app, Qt::Key_Home, QString());
    field->repaint();
    QCOMPARE(hidden_edges(*field), Qt::RightEdge);
    press(*app, Qt::Key_End, QString());
    field->repaint();
    QCOMPARE(hidden_edges(*field), Qt::LeftEdge);

    // Wheel up moves the view towards the start, wheel down back to the end.
    const QPoint middle = field->rect().center();
    const auto first_shown = [&] {
        return text_of(*field)->offsetAtPoint(field->mapToGlobal(QPoint(EDGE_INSET, middle.y())));
    };
    const auto turn = [&](int degrees_x8, Qt::Orientation wheel_kind = Qt::Vertical) {
        const QPoint angle =
            wheel_kind == Qt::Vertical ? QPoint(0, degrees_x8) : QPoint(degrees_x8, 0);
        QWheelEvent wheel(middle, field->mapToGlobal(middle), QPoint(), angle, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(field, &wheel);
        field->repaint();
    };
    const int at_end = first_shown();
    turn(120);
    const int after_one_step = first_shown();
    QVERIFY2(after_one_step < at_end,
             qPrintable(QStringLiteral("%1 -> %2").arg(at_end).arg(after_one_step)));
    turn(120);
    QVERIFY(first_shown() < after_one_step);
    QCOMPARE(hidden_edges(*field), Qt::LeftEdge | Qt::RightEdge);
    for (int i = 0; i < 10; ++i) turn(-120);
    QCOMPARE(first_shown(), at_end);
    QCOMPARE(hidden_edges(*field), Qt::LeftEdge);
    QCOMPARE(shown(*field), exact);
    // A horizontal wheel scrolls alike.
    turn(120, Qt::Horizontal);
    QCOMPARE(first_shown(), after_one_step);
    turn(-120, Qt::Horizontal);
    QCOMPARE(first_shown(), at_end);

    // Any new text is shown from its end again.
    turn(120);
    click(*app, {"+"});
    field->repaint();
    QCOMPARE(shown(*field), exact + QStringLiteral("+"));
    QCOMPARE(cursor_of(*field), exact.size() + 1);
    QCOMPARE(hidden_edges(*field), Qt::LeftEdge);
}

void WindowTest::selection_dragged_past_an_edge_keeps_growing() {
    const auto app = shown_app();
    QVERIFY(app);
    DisplayField* field = display_of(*app);
    click(*app, {"9", "9", "9", "x!", "="});
    const QString exact = shown(*field);
    QCOMPARE(exact.size(), 2565);

    // Press in the middle, then hold the pointer still 45 pixels left of the field.
    const auto send = [field](QEvent::Type type, QPointF at, Qt::MouseButtons held) {
        QMouseEvent event(type, at, field->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(field, &event);
    };
    const QPointF middle = field->rect().center();
    field->repaint();  // the view follows the new text when it is drawn
    send(QEvent::MouseButtonPress, middle, Qt::LeftButton);
    QVERIFY(cursor_of(*field) > 2500);
    const int anchor = cursor_of(*field);
    send(QEvent::MouseMove, QPointF(-45, middle.y()), Qt::LeftButton);
    wait_until([&] { return selected(*field) == exact.left(anchor); }, 15000);
    send(QEvent::MouseButtonRelease, QPointF(-45, middle.y()), Qt::NoButton);
    QCOMPARE(selected(*field), exact.left(anchor));
    QCOMPARE(shown(*field), exact);
}

void WindowTest::long_entry_is_shown_and_copied_whole() {
    calc::ObservableText text;
    calc::ButtonPress engine(text);
    QFont font = calc::arial_font();
    font.setPixelSize(36);
    DisplayField field(font, nullptr);
    field.bind(text);
    field.resize(360, 65);
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));

    // Past QLineEdit's default limit of 32,767 characters.
    const std::string digits(40'000, '7');
    engine.append(digits);
    QCOMPARE(shown(field).size(), 40'000);
    QCOMPARE(shown(field), QString::fromStdString(digits));
    QCOMPARE(copied(field.windowHandle()), QString::fromStdString(digits));
    engine.append("8");
    QCOMPARE(shown(field), QString::fromStdString(digits + "8"));
}

void WindowTest::no_menu_takes_the_keyboard() {
    const auto app = shown_app();
    QVERIFY(app);
    DisplayField* field = display_of(*app);
    field->setFocus();

    // On X11 the Menu key and a right press also reach the widget as a context-menu
    // event; the offscreen platform sends none, so the test sends it.
    const auto ask_for_menu = [field](QContextMenuEvent::Reason reason) {
        const QPoint middle = field->rect().center();
        QContextMenuEvent event(reason, middle, field->mapToGlobal(middle));
        QApplication::sendEvent(field, &event);
    };

    // Menu does nothing and Escape clears, so only the 7 remains.
    press(*app, Qt::Key_1, "1");
    press(*app, Qt::Key_2, "2");
    press(*app, Qt::Key_Menu, QString());
    ask_for_menu(QContextMenuEvent::Keyboard);
    QVERIFY(!QApplication::activePopupWidget());
    press(*app, Qt::Key_5, "5");
    press(*app, Qt::Key_6, "6");
    press(*app, Qt::Key_Plus, "+");
    press(*app, Qt::Key_Escape, "\x1b");
    press(*app, Qt::Key_7, "7");
    QCOMPARE(shown(*field), QStringLiteral("7"));

    QTest::mouseClick(field, Qt::RightButton, Qt::NoModifier, field->rect().center());
    ask_for_menu(QContextMenuEvent::Mouse);
    QVERIFY(!QApplication::activePopupWidget());
    press(*app, Qt::Key_8, "8");
    QCOMPARE(shown(*field), QStringLiteral("78"));
}

void WindowTest::display_is_named_for_assistive_technology() {
    const auto app = shown_app();
    QVERIFY(app);
    click(*app, {"4", "2"});
    QAccessibleInterface* display = QAccessible::queryAccessibleInterface(display_of(*app));
    QVERIFY(display);
    QCOMPARE(display->text(QAccessible::Name), QStringLiteral("Display"));
    // Editable and read-only at once, as a read-only line edit: screen readers speak the
    // changes of editable text only. Nothing can edit it.
    QVERIFY(display->state().readOnly);
    QVERIFY(display->state().editable);
    QCOMPARE(display->role(), QAccessible::EditableText);
    QVERIFY(!display->editableTextInterface());
    QAccessibleTextInterface* text = display->textInterface();
    QVERIFY(text);
    QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("42"));
    QCOMPARE(text->cursorPosition(), 2);

    // Character extents are where the characters are drawn, on the screen, and the point
    // just inside a character is before it.
    DisplayField* field = display_of(*app);
    const QRect four = text->characterRect(0);
    const QRect two = text->characterRect(1);
    QVERIFY(QRect(field->mapToGlobal(QPoint(0, 0)), field->size()).contains(four | two));
    QCOMPARE(four.right() + 1, two.left());
    const std::vector<int> columns = text_columns(*field);
    QVERIFY(!columns.empty());
    const QRect drawn = (four | two).translated(-field->mapToGlobal(QPoint(0, 0)));
    // A glyph's side bearings may reach a pixel or two past its advance.
    QVERIFY2(columns.front() >= drawn.left() - 2 && columns.back() <= drawn.right() + 2,
             qPrintable(QStringLiteral("drawn %1 to %2, characters %3 to %4")
                            .arg(columns.front())
                            .arg(columns.back())
                            .arg(drawn.left())
                            .arg(drawn.right())));
    QCOMPARE(text->offsetAtPoint(two.topLeft() + QPoint(1, two.height() / 2)), 1);

    // A selection made through the interface is the field's: Ctrl+C copies it.
    text->setSelection(0, 0, 1);
    QCOMPARE(text->selectionCount(), 1);
    QGuiApplication::clipboard()->clear();
    press(*app, Qt::Key_C, "\x03", Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("4"));
}

void WindowTest::clicks_select_a_number_then_the_line_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<int>("character");  // double-clicked
    QTest::addColumn<QString>("number");

    QTest::newRow("first number") << QStringList{"7", "8", "+", "9"} << 0 << "78";
    QTest::newRow("last number") << QStringList{"7", "8", "+", "9"} << 3 << "9";
    // The operator x is a letter, yet it separates numbers.
    QTest::newRow("number after x") << QStringList{"2", "x", "3"} << 2 << "3";
    QTest::newRow("operator x") << QStringList{"2", "x", "3"} << 1 << "x";
    QTest::newRow("exponent") << QStringList{"2", "^", "1", "0", "x", "3"} << 1 << "¹⁰";
    // ln 1.00001 is written "9.999950000398841e-06": the sign of an exponent is no operator.
    QTest::newRow("number with exponent")
        << QStringList{"ln", "1", ".", "0", "0", "0", "0", "1", "+"} << 19
        << "9.999950000398841e-06";
    // A message is words, its letter x among them.
    QTest::newRow("word of a message") << QStringList{"+"} << 0 << "Syntax";
}

void WindowTest::clicks_select_a_number_then_the_line() {
    QFETCH(QStringList, clicks);
    QFETCH(int, character);
    QFETCH(QString, number);

    const auto app = shown_app();
    QVERIFY(app);
    DisplayField* field = display_of(*app);
    click(*app, clicks);
    const QString line = shown(*field);

    // A double click selects the number under the pointer, a third click the whole line.
    const QPoint on = character_in(*field, character).center();
    QTest::mouseDClick(field, Qt::LeftButton, Qt::NoModifier, on);
    QCOMPARE(selected(*field), number);
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, on);
    QCOMPARE(selected(*field), line);
}

void WindowTest::display_frame_shows_the_focus() {
    const auto app = shown_app();
    QVERIFY(app);
    DisplayField* field = display_of(*app);
    // The middle of the frame's top edge.
    const auto frame_colour = [field] {
        return field->grab().toImage().pixelColor(field->width() / 2, 0);
    };
    field->setFocus();
    QVERIFY(field->hasFocus());
    const QColor focused = frame_colour();
    field->clearFocus();
    QVERIFY(frame_colour() != focused);
    field->setFocus();
    QCOMPARE(frame_colour(), focused);
}

void WindowTest::outside_resize_is_undone() {
    const auto app = shown_app();
    QVERIFY(app);
    const QSize size = app->size();
    const int display_width = display_of(*app)->width();
    // A resize of the native window past the widget's size limits, as another client's
    // resize reaches an X server without a window manager.
    app->windowHandle()->resize(800, 300);
    wait_until([&] { return app->windowHandle()->size() == QSize(800, 300); });
    QCOMPARE(app->windowHandle()->size(), QSize(800, 300));
    wait_until([&] { return app->size() == size; });
    QCOMPARE(app->size(), size);
    wait_until([&] { return app->windowHandle()->size() == size; });
    QCOMPARE(app->windowHandle()->size(), size);
    QCOMPARE(display_of(*app)->width(), display_width);
}

void WindowTest::palette_image_scales_without_dithering() {
    // Drawn art is often saved with a palette. Here a flat top half above a band of all the
    // other palette colours, which scaling mixes into far more than a palette holds.
    QImage art(256, 256, QImage::Format_Indexed8);
    QList<QRgb> palette{qRgb(0x42, 0x42, 0x42)};
    for (int i = 1; i < 256; ++i) palette.append(qRgb(i, 255 - i, (i * 7) % 256));
    art.setColorTable(palette);
    art.fill(0);
    for (int y = 128; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) art.setPixel(x, y, static_cast<uint>(1 + (x + y) % 255));
    }
    const QString file = base.path() + QStringLiteral("/palette.png");
    QVERIFY(art.save(file, "PNG"));

    const QImage scaled =
        calc::load_button_image(QFile::encodeName(file).toStdString(), 400 / 5.5, 1.0);
    QCOMPARE(scaled.size(), QSize(73, 73));
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 73; ++x) {
            QCOMPARE(scaled.pixel(x, y), qRgb(0x42, 0x42, 0x42));
        }
    }
}

void WindowTest::bad_image_stops_startup_data() {
    QTest::addColumn<MakeEntry>("make");
    QTest::addColumn<QString>("reason");

    for (const BadEntry& entry : bad_entries()) {
        QTest::newRow(entry.name) << entry.make << QString::fromUtf8(entry.reason);
    }
}

void WindowTest::bad_image_stops_startup() {
    QFETCH(MakeEntry, make);
    QFETCH(QString, reason);

    QTemporaryDir broken;
    QVERIFY(broken.isValid());
    write_images(broken.path());
    // Any image of the table serves; the last is the one broken.
    const std::string_view file = calc::BUTTONS_CONFIG.back().texture_file;
    const QString name = from_utf8(file);
    const QString image = assets_file(broken.path(), file);
    QVERIFY(QFile::remove(image));
    make(image);

    try {
        App app(QFile::encodeName(broken.path()).toStdString());
        QFAIL(qPrintable(QStringLiteral("start-up went on without ") + name));
    } catch (const calc::StartupError& error) {
        const QString message = QString::fromUtf8(error.what());
        QVERIFY2(message.contains(name), error.what());
        QVERIFY2(message.contains(reason), error.what());
    }
}

void WindowTest::images_at_the_bounds_load_data() {
    QTest::addColumn<MakeEntry>("make");
    QTest::addColumn<QRgb>("colour");

    const QRgb blue = qRgb(0x40, 0x80, 0xc0);
    // The largest allowed sizes, in bytes and in pixels.
    QTest::newRow("at the size limit")
        << padded_png(static_cast<qint64>(calc::MAX_IMAGE_FILE_BYTES)) << blue;
    QTest::newRow("largest edges")
        << file_of(png_of(QSize(calc::MAX_IMAGE_EDGE, calc::MAX_IMAGE_EDGE))) << blue;
    // Image data that ends where the image does is no excess.
    QTest::newRow("image data just as long as needed")
        << file_of(png_of_zeros(0)) << qRgba(0, 0, 0, 0);
    // A byte more than the lines: the walk cannot see it, and Qt's reader ignores it.
    QTest::newRow("one byte of image data too many") << file_of(png_of_zeros(1)) << qRgba(0, 0, 0, 0);
    // The bounds of the walk, each met exactly.
    QTest::newRow("image data at its bound") << file_of(png_at_image_data_bound(0)) << qRgba(0, 0, 0, 0);
    QTest::newRow("compressed text at its bound")
        << file_of(png_of_zeros(0, text_chunk_of(static_cast<qsizetype>(calc::MAX_PNG_METADATA_BYTES))))
        << qRgba(0, 0, 0, 0);
}

void WindowTest::images_at_the_bounds_load() {
    QFETCH(MakeEntry, make);
    QFETCH(QRgb, colour);

    const QString file = base.path() + QStringLiteral("/bound.png");
    QFile::remove(file);
    make(file);
    const QImage scaled =
        calc::load_button_image(QFile::encodeName(file).toStdString(), 400 / 5.5, 1.0);
    QCOMPARE(scaled.size(), QSize(73, 73));
    QCOMPARE(scaled.pixel(36, 36), colour);
}

void WindowTest::bad_icon_is_left_out_data() {
    bad_image_stops_startup_data();
    // An icon only serves at the size its name gives; one of 2048 pixels would make the
    // X server's one request for the icon too large, and Qt would drop every size with it.
    const int size = ICON_SIZES_SHIPPED.back();
    QTest::newRow("not the size its name gives")
        << file_of(png_of(QSize(size + 1, size + 1)))
        << QStringLiteral("it is %1 x %1 pixels, not %2 x %2").arg(size + 1).arg(size);
}

namespace {

QString icon_file(const QString& folder, int size) {
    return folder + QStringLiteral("/%1.png").arg(size);
}

// Every shipped size of the icon, each an image of its size.
void write_icons(const QString& folder) {
    for (const int size : ICON_SIZES_SHIPPED) {
        QVERIFY(write_file(icon_file(folder, size), png_of(QSize(size, size))));
    }
}

QList<QSize> square_sizes(std::span<const int> sizes) {
    QList<QSize> squares;
    for (const int size : sizes) squares.append(QSize(size, size));
    return squares;
}

std::filesystem::path native_path(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// The window icon's sizes once a window that was given it has painted its first frame and
// the icon has `count` sizes (or a while has passed).
QList<QSize> icon_after_first_frame(const QString& icons, std::size_t count) {
    QWidget window;
    calc::set_window_icon(window, native_path(icons));
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return {};
    wait_until([&] { return QApplication::windowIcon().availableSizes().size() >= qsizetype(count); });
    // Anything that came after would be a size too many.
    QTest::qWait(20);
    const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
    QApplication::setWindowIcon(QIcon());
    return sizes;
}

}  // namespace

// Among good icons, a bad one is named once in a warning and left out, the others kept.
void WindowTest::bad_icon_is_left_out() {
    QFETCH(MakeEntry, make);
    QFETCH(QString, reason);

    QTemporaryDir icons;
    QVERIFY(icons.isValid());
    write_icons(icons.path());
    const QString bad = icon_file(icons.path(), ICON_SIZES_SHIPPED.back());
    QVERIFY(QFile::remove(bad));
    make(bad);

    // The program's name, then the file and the reason, on one line.
    QTest::ignoreMessage(
        QtWarningMsg,
        QRegularExpression(QStringLiteral("^[a-z-]+: the window icon ") +
                           QRegularExpression::escape(bad) + QStringLiteral(" is left out: .*") +
                           QRegularExpression::escape(reason)));
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    const std::span<const int> good = std::span<const int>(ICON_SIZES_SHIPPED).first(ICON_SIZES_SHIPPED.size() - 1);
    QCOMPARE(icon_after_first_frame(icons.path(), good.size()), square_sizes(good));
}

// Files of the folder other than the shipped ones are never read, however many or large.
void WindowTest::only_shipped_icons_are_read() {
    QTemporaryDir icons;
    QVERIFY(icons.isValid());
    write_icons(icons.path());
    QVERIFY(write_file(icon_file(icons.path(), 99), png_of(QSize(99, 99))));
    QVERIFY(write_file(icons.path() + QStringLiteral("/extra.png"), png_of(QSize(40, 40))));

    QCOMPARE(icon_after_first_frame(icons.path(), ICON_SIZES_SHIPPED.size()),
             square_sizes(ICON_SIZES_SHIPPED));
}

// The window has the icon's small sizes from its start, and every size once its first frame
// is painted.
void WindowTest::larger_icon_sizes_follow_the_first_frame() {
    QTemporaryDir icons;
    QVERIFY(icons.isValid());
    write_icons(icons.path());
    const std::span<const int> sizes = ICON_SIZES_SHIPPED;

    QWidget window;
    calc::set_window_icon(window, native_path(icons.path()));
    // The smallest sizes at once, not all of them.
    const QList<QSize> at_start = QApplication::windowIcon().availableSizes();
    QVERIFY(!at_start.isEmpty() && at_start.size() < qsizetype(sizes.size()));
    QCOMPARE(at_start, square_sizes(sizes.first(static_cast<std::size_t>(at_start.size()))));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    wait_until([&] { return QApplication::windowIcon().availableSizes().size() > at_start.size(); });
    QCOMPARE(QApplication::windowIcon().availableSizes(), square_sizes(sizes));
    QApplication::setWindowIcon(QIcon());
}

// The display has the keyboard focus from the start and keeps it through clicks, so that a
// screen reader follows its changes.
void WindowTest::display_keeps_the_focus() {
    const auto app = shown_app();
    QVERIFY(app);
    DisplayField* field = display_of(*app);
    QCOMPARE(app->focusWidget(), field);
    click(*app, {"7", "+", "8", "="});
    QCOMPARE(app->focusWidget(), field);
    QCOMPARE(shown(*field), QStringLiteral("15"));
}

void WindowTest::long_results_are_spoken_as_a_summary() {
    using calc::TextKind;
    const QString factorial = factorial_text(999);
    // Up to 15 digits a result is said as it stands; past that, as its size and its start.
    QCOMPARE(calc::spoken_outcome(QStringLiteral("123456789012345"), TextKind::Result),
             QStringLiteral("123456789012345"));
    QCOMPARE(calc::spoken_outcome(QStringLiteral("-1234567890123456"), TextKind::Result),
             QStringLiteral("-16 digits, 123456789012 \u2026"));
    QCOMPARE(calc::spoken_outcome(factorial, TextKind::Result),
             QStringLiteral("2,565 digits, 402387260077 \u2026"));
    // A fraction or an exponent is never long, whatever its number of digits.
    QCOMPARE(calc::spoken_outcome(QStringLiteral("0.30000000000000004"), TextKind::Result),
             QStringLiteral("0.30000000000000004"));
    QCOMPARE(calc::spoken_outcome(factorial, TextKind::Message), factorial);
}

void WindowTest::paste_types_the_clipboard_data() {
    QTest::addColumn<Key>("key");
    QTest::newRow("Ctrl+V") << Key{Qt::Key_V, Qt::ControlModifier, "\x16"};
    QTest::newRow("Shift+Insert") << Key{Qt::Key_Insert, Qt::ShiftModifier, ""};
}

// A paste types the clipboard's text as keys, after what was typed; a line end is Return.
void WindowTest::paste_types_the_clipboard() {
    QFETCH(Key, key);

    const auto app = shown_app();
    QVERIFY(app);
    DisplayField* field = display_of(*app);
    QGuiApplication::clipboard()->setText(QStringLiteral("12+3\n4"));
    click(*app, {"7"});
    press(*app, key.key, key.text, key.modifiers);
    QCOMPARE(shown(*field), QStringLiteral("7154"));
    QGuiApplication::clipboard()->clear();
}

void WindowTest::window_fits_the_screen_data() {
    QTest::addColumn<int>("width");   // in the settings
    QTest::addColumn<int>("fitted");  // the window's width

    // Figures by hand: the height is width x 1.7 truncated, and 48 pixels of the screen's
    // height and 16 of its width are kept for the window frame.
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    if (screen == QSize(2560, 2048)) {
        QTest::newRow("largest width, room enough") << 1000 << 1000;
    } else if (screen == QSize(1280, 1024)) {
        // 574 x 975 fits 976 pixels; 575 would be 977 high.
        QTest::newRow("largest width on 1024 pixels") << 1000 << 574;
        QTest::newRow("default width on 1024 pixels") << 400 << 400;
    } else if (screen == QSize(640, 512)) {
        // 1280 x 1024 at a scale factor of 2: 273 x 464 fits 464 pixels, below the
        // smallest width the settings take.
        QTest::newRow("default width at twice the scale") << 400 << 273;
    } else {
        QFAIL(qPrintable(QStringLiteral("no rows for a screen of %1 x %2")
                             .arg(screen.width())
                             .arg(screen.height())));
    }
}

// A window too large for the screen is scaled down whole, its shape and layout kept; the
// settings file stays as the user wrote it.
void WindowTest::window_fits_the_screen() {
    QFETCH(int, width);
    QFETCH(int, fitted);

    const auto app = shown_app(width);
    QVERIFY(app);
    const QByteArray settings = QStringLiteral("[Settings]\nwidth = %1\n").arg(width).toLatin1();
    QFile file(home->path() + QStringLiteral("/.config/quorvane/setup.ini"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), settings);

    const int height = calc::metrics::window_height(fitted);
    QCOMPARE(app->size(), QSize(fitted, height));
    const QRect area = app->screen()->availableGeometry();
    QVERIFY(fitted + calc::metrics::FRAME_ALLOWANCE_X <= area.width());
    QVERIFY(height + calc::metrics::FRAME_ALLOWANCE_Y <= area.height());
    const auto rect = [](calc::metrics::Rect r) { return QRect(r.x, r.y, r.width, r.height); };
    DisplayField* field = display_of(*app);
    QCOMPARE(QRect(field->mapTo(app.get(), QPoint(0, 0)), field->size()),
             rect(calc::metrics::display_field(fitted)));
    QCOMPARE(field->font().pixelSize(), calc::metrics::display_font_size(fitted));
    const int edge = qRound(calc::metrics::button_size(fitted));
    QCOMPARE(button_of(*app, QStringLiteral("="))->iconSize(), QSize(edge, edge));
    // Every button stays inside the window, "=" on the last row among them.
    for (const QPushButton* button : app->findChildren<QPushButton*>()) {
        QVERIFY(app->rect().contains(QRect(button->mapTo(app.get(), QPoint(0, 0)), button->size())));
    }
}

QTEST_MAIN(WindowTest)
#include "window_test.moc"
