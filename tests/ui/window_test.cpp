// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
//
// The window's wiring under the offscreen platform: clicks and keys reach the engine,
// sizes follow the settings file, tooltips come and go with the pointer, and a bad image
// stops start-up. Each App gets its own HOME and a base directory with generated images.
#include <QClipboard>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <memory>

#include "ui/button.h"
#include "ui/key_adapter.h"
#include "ui/layout.h"
#include "settings/startup_error.h"
#include "ui/tooltip.h"

using calc::App;

namespace {

enum class Route {
    DisplayFocusedViaWindow,  // the real path: native window first, then the display
    NoFocusViaWindow,         // nothing focused: the window itself takes the key
    DisplayFocusedDirect,     // straight to the focused display, as QTest does by default
};

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

// The key that types a character of a prefix such as "2+3".
Key key_for(QChar c) {
    return {static_cast<Qt::Key>(c.toUpper().unicode()), Qt::NoModifier, QString(c)};
}

}  // namespace

Q_DECLARE_METATYPE(Route)
Q_DECLARE_METATYPE(Key)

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
    void display_text_can_be_selected_and_copied();
    void sizes_follow_the_width_setting_data();
    void sizes_follow_the_width_setting();
    void tooltip_follows_enter_and_leave_data();
    void tooltip_follows_enter_and_leave();
    void tooltip_shows_its_text_on_one_line();
    void palette_image_scales_without_dithering();
    void bad_image_stops_startup_data();
    void bad_image_stops_startup();

  private:
    std::unique_ptr<App> shown_app(int width = 400);
    static QLineEdit* display_of(App& app);
    static QPushButton* button_named(App& app, const QString& accessible_name);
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
    for (const auto& config : App::BUTTONS_CONFIG) {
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

QLineEdit* WindowTest::display_of(App& app) {
    return app.findChild<QLineEdit*>(QStringLiteral("display"));
}

QPushButton* WindowTest::button_named(App& app, const QString& accessible_name) {
    for (QPushButton* button : app.findChildren<QPushButton*>()) {
        if (button->accessibleName() == accessible_name) return button;
    }
    return nullptr;
}

void WindowTest::buttons_hand_their_identifier_to_the_engine_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("display");

    for (int digit = 0; digit <= 9; ++digit) {
        const QString name = QStringLiteral("Number %1").arg(digit);
        QTest::newRow(qPrintable(name)) << QStringList{name} << QString::number(digit);
    }
    const QString seven = QStringLiteral("Number 7");
    QTest::newRow("Decimal point") << QStringList{seven, "Decimal point"} << "7.";
    QTest::newRow("Add numbers") << QStringList{seven, "Add numbers"} << "7+";
    QTest::newRow("Subtract numbers") << QStringList{seven, "Subtract numbers"} << "7-";
    QTest::newRow("Multiply numbers") << QStringList{seven, "Multiply numbers"} << "7x";
    QTest::newRow("Divide number") << QStringList{seven, "Divide number"} << "7÷";
    QTest::newRow("Calculate power of number")
        << QStringList{"Number 2", "Calculate power of number", "Number 3"} << "2³";
    QTest::newRow("Calculate root of number")
        << QStringList{"Number 3", "Calculate root of number", "Number 8"} << "³√8";
    QTest::newRow("Calculate factorial") << QStringList{"Number 3", "Calculate factorial"} << "3!";
    QTest::newRow("Calculate natural logarithm")
        << QStringList{"Calculate natural logarithm", "Number 2"} << "ln2";
    QTest::newRow("Clear everything") << QStringList{seven, "Clear everything"} << "";
    QTest::newRow("Delete last digit")
        << QStringList{seven, "Number 8", "Delete last digit"} << "7";
    QTest::newRow("Calculate result")
        << QStringList{"Number 2", "Add numbers", "Number 3", "Calculate result"} << "5";
}

void WindowTest::buttons_hand_their_identifier_to_the_engine() {
    QFETCH(QStringList, clicks);
    QFETCH(QString, display);

    const auto app = shown_app();
    QVERIFY(app);
    for (const QString& name : clicks) {
        QPushButton* button = button_named(*app, name);
        QVERIFY2(button, qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QCOMPARE(display_of(*app)->text(), display);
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
    QLineEdit* field = display_of(*app);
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
    QCOMPARE(field->text(), typed_before);
    press(key);
    QCOMPARE(field->text(), display);
}

void WindowTest::display_text_can_be_selected_and_copied() {
    const auto app = shown_app();
    QVERIFY(app);
    QLineEdit* field = display_of(*app);
    field->setFocus();
    QGuiApplication::clipboard()->clear();
    for (const QChar c : QStringLiteral("2+3")) {
        QTest::sendKeyEvent(QTest::Click, app->windowHandle(), key_for(c).key, QString(c),
                            Qt::NoModifier);
    }
    QTest::sendKeyEvent(QTest::Click, app->windowHandle(), Qt::Key_A, "\x01", Qt::ControlModifier);
    QTest::sendKeyEvent(QTest::Click, app->windowHandle(), Qt::Key_C, "\x03", Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("2+3"));
    QCOMPARE(field->text(), QStringLiteral("2+3"));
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

    QLineEdit* field = display_of(*app);
    QCOMPARE(field->text(), QString());
    QVERIFY(field->isReadOnly());
    QCOMPARE(field->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QCOMPARE(field->font().family(), QStringLiteral("Arial"));
    QCOMPARE(field->font().pointSize(), font_size);
    // 10 pixels around the display frame, 10 and 5 around the field inside it.
    QCOMPARE(QRect(field->mapTo(app.get(), QPoint(0, 0)), field->size()),
             QRect(20, 15, width - 40, field_height));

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
                App::BUTTONS_CONFIG, [row, col](const calc::ButtonConfig& config) {
                    return config.row == row && config.col == col;
                });
            QCOMPARE(grid->itemAtPosition(row, col) != nullptr, has_button);
        }
    }

    const auto buttons = frame->findChildren<QPushButton*>();
    QCOMPARE(buttons.size(), App::BUTTONS_CONFIG.size());
    for (const QPushButton* button : buttons) {
        QCOMPARE(button->iconSize(), QSize(icon_size, icon_size));
        QCOMPARE(button->text(), QString());
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        QVERIFY(!button->accessibleName().isEmpty());
    }
}

void WindowTest::tooltip_follows_enter_and_leave_data() {
    QTest::addColumn<QString>("events");  // E: pointer enters, L: pointer leaves
    QTest::addColumn<int>("popups");

    QTest::newRow("enter") << "E" << 1;
    QTest::newRow("enter twice") << "EE" << 1;
    QTest::newRow("enter, leave") << "EL" << 0;
    QTest::newRow("leave while hidden") << "L" << 0;
    QTest::newRow("enter, leave, enter") << "ELE" << 1;
}

void WindowTest::tooltip_follows_enter_and_leave() {
    QFETCH(QString, events);
    QFETCH(int, popups);

    QWidget host;
    host.setGeometry(100, 200, 300, 200);
    QWidget target(&host);
    target.setGeometry(40, 60, 50, 50);
    calc::Tooltip tooltip(target, QStringLiteral("Help"));
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    for (const QChar e : events) {
        if (e == QLatin1Char('E')) {
            QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), target.mapToGlobal(QPointF(1, 1)));
            QApplication::sendEvent(&target, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(&target, &leave);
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
    QPushButton* button = button_named(*app, QStringLiteral("Calculate natural logarithm"));
    QVERIFY(button);
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), button->mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(button, &enter);

    QCOMPARE(popups_of(*button).size(), 1);
    QWidget* popup = popups_of(*button).front();
    const auto* label = popup->findChild<QLabel*>();
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("Calculate natural logarithm"));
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
    QTest::addColumn<QByteArray>("contents");  // empty: the file is missing

    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not an image") << QByteArray("this is not a PNG");
    QTest::newRow("truncated PNG") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
}

void WindowTest::bad_image_stops_startup() {
    QFETCH(QByteArray, contents);

    QTemporaryDir broken;
    QVERIFY(broken.isValid());
    write_images(broken.path());
    QFile image(broken.path() + QStringLiteral("/assets/button_eq.png"));
    QVERIFY(image.remove());
    if (!contents.isEmpty()) {
        QVERIFY(image.open(QIODevice::WriteOnly));
        image.write(contents);
        image.close();
    }

    try {
        App app(QFile::encodeName(broken.path()).toStdString());
        QFAIL("start-up went on without button_eq.png");
    } catch (const calc::StartupError& error) {
        QVERIFY2(QString::fromUtf8(error.what()).contains(QStringLiteral("button_eq.png")),
                 error.what());
    }
}

QTEST_MAIN(WindowTest)
#include "window_test.moc"
