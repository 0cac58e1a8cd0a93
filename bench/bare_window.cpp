// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
//
// The floor for the start-up benchmark: a plain Qt Widgets window of the
// calculator's size and widget count (a read-only line edit and 22 push
// buttons in a 6 x 4 grid) with no images, no settings and no styling.
//
//   bare_window [--images DIR] [--stylesheet] [--font FAMILY]
//
// Each option adds one piece of the calculator's own start-up work, so the
// benchmark can tell what each piece costs on top of the bare window:
//   --images DIR   decode the 22 button PNGs from DIR and scale each to the
//                  button size as the button's icon
//   --stylesheet   flat, transparent buttons through a style sheet
//   --font FAMILY  give the display field this font family at 36 px

#include <QtCore/QDir>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QFont>
#include <QtGui/QIcon>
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
#include <optional>

namespace calc {
namespace {

constexpr int WINDOW_W = 400;
constexpr int WINDOW_H = 680;
constexpr int BUTTON_SIZE = 73;  // 400 / 5.5, rounded
constexpr int DISPLAY_FONT_PX = 36;

struct Key {
    const char* label;
    int row;
    int col;
    const char* file;
};

constexpr std::array<Key, 22> KEYS{{
    {"AC", 0, 2, "button_ac.png"},     {"DEL", 0, 3, "button_del.png"},
    {"ln", 1, 0, "button_ln.png"},     {"^", 1, 1, "button_pow.png"},
    {"sqrt", 1, 2, "button_root.png"}, {"x!", 1, 3, "button_fact.png"},
    {"7", 2, 0, "button_7.png"},       {"8", 2, 1, "button_8.png"},
    {"9", 2, 2, "button_9.png"},       {"÷", 2, 3, "button_div.png"},
    {"4", 3, 0, "button_4.png"},       {"5", 3, 1, "button_5.png"},
    {"6", 3, 2, "button_6.png"},       {"x", 3, 3, "button_mul.png"},
    {"1", 4, 0, "button_1.png"},       {"2", 4, 1, "button_2.png"},
    {"3", 4, 2, "button_3.png"},       {"-", 4, 3, "button_sub.png"},
    {"0", 5, 0, "button_0.png"},       {".", 5, 1, "button_dot.png"},
    {"=", 5, 2, "button_eq.png"},      {"+", 5, 3, "button_add.png"},
}};

struct Options {
    QString images_dir;
    QString font_family;
    bool stylesheet = false;
};

std::optional<Options> parse_options(const QStringList& args) {
    Options options;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const bool has_value = i + 1 < args.size();
        if (args[i] == QLatin1String("--stylesheet")) {
            options.stylesheet = true;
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

// Builds the window; false when an image cannot be read.
bool build_window(QMainWindow& window, const Options& options) {
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.setFixedSize(WINDOW_W, WINDOW_H);

    auto* central = new QWidget(&window);
    auto* grid = new QGridLayout(central);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setRowStretch(0, 0);
    grid->setRowStretch(1, 1);
    window.setCentralWidget(central);

    auto* display_frame = new QFrame(central);
    auto* display_layout = new QVBoxLayout(display_frame);
    display_layout->setContentsMargins(10, 5, 10, 5);
    auto* display = new QLineEdit(display_frame);
    display->setReadOnly(true);
    display->setAlignment(Qt::AlignRight);
    if (!options.font_family.isEmpty()) {
        QFont font(options.font_family);
        font.setPixelSize(DISPLAY_FONT_PX);
        display->setFont(font);
    }
    display->setFixedHeight(DISPLAY_FONT_PX * 9 / 5);
    display_layout->addWidget(display);
    grid->addWidget(display_frame, 0, 0);

    auto* button_frame = new QFrame(central);
    auto* buttons = new QGridLayout(button_frame);
    buttons->setContentsMargins(10, 10, 10, 10);
    buttons->setSpacing(0);
    for (const Key& key : KEYS) {
        auto* button = new QPushButton(button_frame);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        if (options.images_dir.isEmpty()) {
            button->setText(QString::fromUtf8(key.label));
        } else {
            const QImage image(QDir(options.images_dir).filePath(QString::fromLatin1(key.file)));
            if (image.isNull()) {
                std::fprintf(stderr, "bare_window: cannot read %s in %s\n", key.file,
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
        buttons->addWidget(button, key.row, key.col);
    }
    for (int row = 0; row < 6; ++row) {
        buttons->setRowStretch(row, 1);
    }
    for (int col = 0; col < 4; ++col) {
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
        std::fprintf(stderr, "usage: bare_window [--images DIR] [--stylesheet] [--font FAMILY]\n");
        return 2;
    }
    if (options->stylesheet) {
        app.setStyleSheet(
            QStringLiteral("QPushButton { border: none; background: transparent; padding: 0; }"));
    }
    QMainWindow window;
    if (!calc::build_window(window, *options)) {
        return 1;
    }
    window.show();
    return QApplication::exec();
}
