// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "ui/window/layout.h"

#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPalette>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "platform/platform.h"
#include "settings/settings.h"
#include "ui/display/announce.h"
#include "ui/display/display_accessible.h"
#include "ui/display/display_field.h"
#include "ui/display/standard_keys.h"
#include "ui/window/button.h"
#include "ui/window/fonts.h"
#include "ui/window/key_adapter.h"
#include "ui/window/tooltip.h"
#include "ui/window/window_colours.h"

namespace calc {
namespace {

QPalette dark_palette() {
    const QColor window = QColor::fromRgb(WINDOW_BACKGROUND);
    const QColor base(0x1e, 0x1e, 0x1e);
    const QColor text(0xe8, 0xe8, 0xe8);
    const QColor disabled_text(0x7f, 0x7f, 0x7f);
    const QColor highlight(0x3d, 0x7a, 0xd6);

    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, disabled_text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::red);
    palette.setColor(QPalette::Link, highlight);
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Light, window.lighter(150));
    palette.setColor(QPalette::Midlight, window.lighter(125));
    palette.setColor(QPalette::Mid, window.darker(125));
    palette.setColor(QPalette::Dark, window.darker(150));
    palette.setColor(QPalette::Shadow, Qt::black);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, disabled_text);
    }
    return palette;
}

// A frame with no fill of its own: the window's background shows through.
QFrame* transparent_frame(const char* name, QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setAutoFillBackground(false);
    return frame;
}

// Types what the clipboard or the primary selection holds, as its keys would.
void paste(ButtonPress& engine, QClipboard::Mode mode) {
    engine.type_text(QGuiApplication::clipboard()->text(mode).toStdString());
}

// Hands each key press, and each text that an input method commits, to the engine exactly
// once. An application-wide filter sees an event first at the native window and then at
// every widget it propagates to; only the widget that the window delivers keys to (its
// focus widget, else the window itself) counts. The event then goes on, so the display
// keeps its own select-all and copy keys.
class KeyForwarder : public QObject {
  public:
    KeyForwarder(QWidget& window, ButtonPress& engine)
        : window(window), engine(engine), native_keysym(native_key_is_keysym()) {}

    bool eventFilter(QObject* receiver, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::InputMethod) return false;
        QWidget* target = window.focusWidget();
        if (target == nullptr) target = &window;
        if (receiver != target) return false;
        if (type == QEvent::KeyPress) {
            const auto& key = static_cast<const QKeyEvent&>(*event);
            // Ctrl+V, Shift+Insert and whatever else the platform pastes with.
            static const StandardKeys PASTE(std::array{QKeySequence::Paste});
            if (PASTE.find(key) == 0) {
                paste(engine, QClipboard::Clipboard);
            } else {
                engine.on_key(to_key_event(key, native_keysym));
            }
        } else {
            const QString typed = static_cast<const QInputMethodEvent*>(event)->commitString();
            if (!typed.isEmpty()) engine.on_key(typed_text_event(typed));
        }
        return false;
    }

  private:
    QWidget& window;
    ButtonPress& engine;
    bool native_keysym;
};

// Puts the window back to its fixed size after a resize from outside. Size hints do not
// bind an X server without a window manager: `xdotool windowsize` there resizes the
// window and squeezes the grid. The resize back is queued, so it runs after the
// toolkit has finished with the event that reported the outside one.
class SizeKeeper : public QObject {
  public:
    SizeKeeper(QWidget& window, QSize size) : QObject(&window), window(window), size(size) {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (receiver == &window && event->type() == QEvent::Resize &&
            static_cast<QResizeEvent*>(event)->size() != size) {
            QMetaObject::invokeMethod(
                this, [this] { window.resize(size); }, Qt::QueuedConnection);
        }
        return false;
    }

  private:
    QWidget& window;
    QSize size;
};

}  // namespace

App::App() : App(platform::base_dir()) {}

// The display text and the engine are members, so they come to life before the body
// runs; the engine's constructor writes nothing, so this is the same as creating them
// after the sizes are known.
App::App(std::filesystem::path base_dir)
    : QMainWindow(),
      BASE_DIR(std::move(base_dir)),
      ASSETS_DIR(BASE_DIR / "assets"),
      btnPress(display_var) {
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setPalette(dark_palette());
    config_file = get_config_path();
    load_config();
    fit_to_screen();
    button_size = metrics::button_size(window_w);
    start_loading_images();
    display_font_size = metrics::display_font_size(window_w);
    setup_window();
    create_display();
    create_buttons();
    bind_keys();
}

App::~App() = default;

std::filesystem::path App::get_config_path() const {
    return settings::settings_file(BASE_DIR);
}

void App::load_config() {
    window_w = settings::load_width(config_file, settings::MIN_W, settings::MAX_W);
    window_h = metrics::window_height(window_w);
}

void App::fit_to_screen() {
    // The screen the window system will place the window on is not known yet; the primary
    // one is where it places a new window unless told otherwise.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    window_w = metrics::fitted_width(window_w, area.width(), area.height());
    window_h = metrics::window_height(window_w);
}

void App::setup_window() {
    setWindowTitle(QStringLiteral("Calculator"));
    setFixedSize(window_w, window_h);
    new SizeKeeper(*this, QSize(window_w, window_h));

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("central"));
    auto* grid = new QGridLayout(central);
    // Each frame has FRAME_MARGIN outside it on every side, so twice that lies between the two.
    using metrics::FRAME_MARGIN;
    grid->setContentsMargins(FRAME_MARGIN, FRAME_MARGIN, FRAME_MARGIN, FRAME_MARGIN);
    grid->setSpacing(2 * FRAME_MARGIN);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(0, 0);
    grid->setRowStretch(1, 1);
    setCentralWidget(central);
}

void App::create_display() {
    display_frame = transparent_frame("display_frame", centralWidget());
    static_cast<QGridLayout*>(centralWidget()->layout())->addWidget(display_frame, 0, 0);

    // Pixels, not points: the size table's numbers are the sizes the text is drawn at.
    QFont font = arial_font();
    font.setPixelSize(display_font_size);
    display = new DisplayField(font, display_frame);
    display->setObjectName(QStringLiteral("display"));
    display->setFixedHeight(metrics::field_height_pixels(window_w));
    display->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    display->bind(display_var);
    // The window's first focus, kept for good: the buttons take none, and Orca speaks only
    // the changes of the object that has the focus.
    display->setFocus();
    connect(display, &DisplayField::selection_paste_requested, this,
            [this] { paste(btnPress, QClipboard::Selection); });
    // Results and messages are told to a screen reader as messages too: some speak a
    // replaced line only as the echo of what was typed.
    ObservableText& outcomes = btnPress.outcomes();
    outcomes.subscribe([field = QPointer<DisplayField>(display), &outcomes](const std::string& text) {
        if (field) announce(*field, spoken_outcome(QString::fromStdString(text), outcomes.kind()));
    });

    auto* pack = new QVBoxLayout(display_frame);
    using metrics::DISPLAY_PAD_X;
    using metrics::DISPLAY_PAD_Y;
    pack->setContentsMargins(DISPLAY_PAD_X, DISPLAY_PAD_Y, DISPLAY_PAD_X, DISPLAY_PAD_Y);
    pack->addWidget(display);
}

void App::create_buttons() {
    button_frame = transparent_frame("button_frame", centralWidget());
    static_cast<QGridLayout*>(centralWidget()->layout())->addWidget(button_frame, 1, 0);

    auto* grid = new QGridLayout(button_frame);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    for (int r = 0; r < GRID_ROWS; ++r) grid->setRowStretch(r, 1);
    for (int c = 0; c < GRID_COLS; ++c) grid->setColumnStretch(c, 1);

    // Rethrows the StartupError of a missing or unreadable image.
    std::vector<QImage> images = button_images.get();
    tooltips.reserve(BUTTONS_CONFIG.size());
    for (std::size_t i = 0; i < BUTTONS_CONFIG.size(); ++i) {
        const ButtonConfig& config = BUTTONS_CONFIG[i];
        // Moved, so that the pixmap takes the image's pixels instead of a copy of them.
        const QPixmap image = QPixmap::fromImage(std::move(images[i]));
        const QString help = QString::fromUtf8(config.tooltip_text.data(),
                                               static_cast<qsizetype>(config.tooltip_text.size()));
        auto* button = new Button(std::string(config.text), image, help, button_frame);
        connect(button, &QPushButton::clicked, this,
                [this, button] { btnPress.on_button(button->identifier()); });
        grid->addWidget(button, config.row, config.col);
        tooltips.push_back(std::make_unique<Tooltip>(*button, help, tooltip_group));
    }
}

void App::start_loading_images() {
    // One density for every image: the highest of all screens, so they stay crisp wherever
    // the window goes; lower densities scale them down.
    const qreal density = qApp->devicePixelRatio();
    // Decoding and scaling the images of BUTTONS_CONFIG is the largest part of start-up
    // beyond a bare window. QImage needs no GUI thread, so one thread does it while this
    // one builds the widgets and loads the display's font, which takes longer: a second
    // thread would only take processor time from this one on a two-core machine.
    button_images = std::async(std::launch::async, [assets = ASSETS_DIR, size = button_size,
                                                     density] {
        std::vector<QImage> images;
        images.reserve(BUTTONS_CONFIG.size());
        for (const ButtonConfig& config : BUTTONS_CONFIG) {
            images.push_back(load_button_image(assets / config.texture_file, size, density));
        }
        return images;
    });
}

void App::bind_keys() {
    // With no widget focused the window takes the keys, so it takes input methods too.
    setAttribute(Qt::WA_InputMethodEnabled);
    key_forwarder = std::make_unique<KeyForwarder>(*this, btnPress);
    qApp->installEventFilter(key_forwarder.get());
}

}  // namespace calc
