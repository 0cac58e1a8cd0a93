// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
//
// The floor for the window benchmarks: a plain Qt Widgets window of the
// calculator's size and widget count (a read-only line edit and a push button
// for every row of the button table, in the table's grid) with no images, no
// settings and no styling.
//
//   bare_window [--images DIR] [--stylesheet] [--font FAMILY] [--mirror]
//
// Each option adds one piece of the calculator's own work, so the benchmarks
// can tell what each piece costs on top of the bare window:
//   --images DIR   decode the button PNGs from DIR and scale each to the
//                  button size as the button's icon; ":/assets" takes the
//                  calculator's images built into this program as resources,
//                  the way a plain Qt program ships its images
//   --stylesheet   flat, transparent buttons through a style sheet
//   --font FAMILY  give the display field this font family at the
//                  calculator's display size
//   --mirror       keys and clicks go to the calculator's engine, and the line
//                  edit shows the engine's display text, so it makes the same
//                  text changes as the calculator's display

#include <xkbcommon/xkbcommon.h>

#include <QtCore/QDir>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QFont>
#include <QtGui/QIcon>
#include <QtGui/QKeyEvent>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "engine/key_events.h"
#include "engine/observable_text.h"
#include "settings/settings.h"
#include "ui/window/buttons_config.h"
#include "ui/window/window_metrics.h"

namespace calc {
namespace {

// The calculator's sizes at its default width.
constexpr int WINDOW_W = settings::DEFAULT_WIDTH;
constexpr int WINDOW_H = metrics::window_height(WINDOW_W);
constexpr int BUTTON_SIZE = static_cast<int>(metrics::button_size(WINDOW_W) + 0.5);
constexpr int DISPLAY_FONT_PX = metrics::display_font_size(WINDOW_W);

struct Options {
    QString images_dir;
    QString font_family;
    bool stylesheet = false;
    bool mirror = false;
};

std::optional<Options> parse_options(const QStringList& args) {
    Options options;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const bool has_value = i + 1 < args.size();
        if (args[i] == QLatin1String("--stylesheet")) {
            options.stylesheet = true;
        } else if (args[i] == QLatin1String("--mirror")) {
            options.mirror = true;
        } else if (args[i] == QLatin1String("--images") && has_value) {
            options.images_dir = args[++i];
        } else if (args[i] == QLatin1String("--font") && has_value) {
            options.font_family = args[++i];
        } else {
            return std::nullopt;
        }
    }
    return options;
}

// The name of an X keysym, such as "Return" or "KP_Add"; empty when it has none.
std::string keysym_name(quint32 keysym) {
    std::array<char, 64> buffer{};
    if (xkb_keysym_get_name(keysym, buffer.data(), buffer.size()) <= 0) return {};
    return buffer.data();
}

// Hands each key press to the engine once, as the calculator does: an application-wide
// filter sees a press at every widget it propagates to, and only the window's focus widget
// (else the window itself) counts. On X11 the native virtual key is the keysym.
class KeyMirror : public QObject {
  public:
    KeyMirror(QWidget& window, ButtonPress& engine) : window(window), engine(engine) {}

    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        QWidget* target = window.focusWidget();
        if (target == nullptr) target = &window;
        if (receiver == target) {
            const auto& key = static_cast<const QKeyEvent&>(*event);
            engine.on_key({keysym_name(key.nativeVirtualKey()), key.text().toStdString()});
        }
        return false;
    }

  private:
    QWidget& window;
    ButtonPress& engine;
};

QString to_qstring(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Builds the window; false when an image cannot be read. With an engine, the buttons run
// their identifiers and the line edit shows the engine's display text.
bool build_window(QMainWindow& window, const Options& options, ButtonPress* engine,
                  ObservableText* display_var) {
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.setFixedSize(WINDOW_W, WINDOW_H);

    using metrics::FRAME_MARGIN;
    auto* central = new QWidget(&window);
    auto* grid = new QGridLayout(central);
    grid->setContentsMargins(FRAME_MARGIN, FRAME_MARGIN, FRAME_MARGIN, FRAME_MARGIN);
    grid->setSpacing(2 * FRAME_MARGIN);
    grid->setRowStretch(0, 0);
    grid->setRowStretch(1, 1);
    window.setCentralWidget(central);

    auto* display_frame = new QFrame(central);
    auto* display_layout = new QVBoxLayout(display_frame);
    display_layout->setContentsMargins(metrics::DISPLAY_PAD_X, metrics::DISPLAY_PAD_Y,
                                       metrics::DISPLAY_PAD_X, metrics::DISPLAY_PAD_Y);
    auto* display = new QLineEdit(display_frame);
    display->setReadOnly(true);
    display->setAlignment(Qt::AlignRight);
    if (!options.font_family.isEmpty()) {
        QFont font(options.font_family);
        font.setPixelSize(DISPLAY_FONT_PX);
        display->setFont(font);
    }
    display->setFixedHeight(metrics::field_height_pixels(WINDOW_W));
    display_layout->addWidget(display);
    grid->addWidget(display_frame, 0, 0);
    if (display_var != nullptr) {
        display_var->subscribe(
            [display](const std::string& text) { display->setText(QString::fromStdString(text)); });
    }

    auto* button_frame = new QFrame(central);
    auto* buttons = new QGridLayout(button_frame);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    for (const ButtonConfig& config : BUTTONS_CONFIG) {
        auto* button = new QPushButton(button_frame);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        const QString file = to_qstring(config.texture_file);
        if (options.images_dir.isEmpty()) {
            button->setText(to_qstring(config.text));
        } else {
            const QImage image(QDir(options.images_dir).filePath(file));
            if (image.isNull()) {
                std::fprintf(stderr, "bare_window: cannot read %s in %s\n", qPrintable(file),
                             qPrintable(options.images_dir));
                return false;
            }
            // QPixmap's file constructor would also keep every full-size image in
            // the pixmap cache; a palette image must be converted before smooth
            // scaling, or the result is dithered back to a palette.
            button->setIcon(QIcon(
                QPixmap::fromImage(image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                       .scaled(BUTTON_SIZE, BUTTON_SIZE, Qt::IgnoreAspectRatio,
                                               Qt::SmoothTransformation))));
            button->setIconSize(QSize(BUTTON_SIZE, BUTTON_SIZE));
            button->setFlat(true);
        }
        if (engine != nullptr) {
            QObject::connect(button, &QPushButton::clicked, &window,
                             [engine, text = config.text] { engine->on_button(text); });
        }
        buttons->addWidget(button, config.row, config.col);
    }
    for (int row = 0; row < GRID_ROWS; ++row) {
        buttons->setRowStretch(row, 1);
    }
    for (int col = 0; col < GRID_COLS; ++col) {
        buttons->setColumnStretch(col, 1);
    }
    grid->addWidget(button_frame, 1, 0);
    return true;
}

}  // namespace
}  // namespace calc

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::optional<calc::Options> options = calc::parse_options(QApplication::arguments());
    if (!options) {
        std::fprintf(stderr,
                     "usage: bare_window [--images DIR] [--stylesheet] [--font FAMILY] "
                     "[--mirror]\n");
        return 2;
    }
    if (options->stylesheet) {
        app.setStyleSheet(
            QStringLiteral("QPushButton { border: none; background: transparent; padding: 0; }"));
    }
    // Declared before the window, so they outlive the widgets that use them.
    std::optional<calc::ObservableText> display_var;
    std::optional<calc::ButtonPress> engine;
    if (options->mirror) engine.emplace(display_var.emplace());
    QMainWindow window;
    if (!calc::build_window(window, *options, engine ? &*engine : nullptr,
                            display_var ? &*display_var : nullptr)) {
        return 1;
    }
    std::unique_ptr<calc::KeyMirror> key_mirror;
    if (engine) {
        key_mirror = std::make_unique<calc::KeyMirror>(window, *engine);
        app.installEventFilter(key_mirror.get());
    }
    window.show();
    return QApplication::exec();
}
