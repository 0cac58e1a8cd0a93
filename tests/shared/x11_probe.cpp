// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
//
// Reads what an X11 test cannot see from the shell:
//   x11_probe clipboard            prints the text of the CLIPBOARD selection
//   x11_probe primary              prints the text of the PRIMARY selection
//   x11_probe grab FILE [WINDOW]   saves a PNG of a window (default: the whole screen)
//   x11_probe pixel WINDOW X Y     prints the colour at (X, Y) of a window as "#rrggbb"
//   x11_probe close WINDOW         asks a window to close, as a window manager's close
//                                  button does (WM_DELETE_WINDOW)
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <string>

// Last: Xlib's macros (None, Status, Bool) would break Qt's headers.
#include <X11/Xlib.h>

namespace {

WId window_id(const char* text) { return static_cast<WId>(std::stoull(text, nullptr, 0)); }

int usage() {
    std::fputs(
        "usage: x11_probe clipboard | primary | grab FILE [WINDOW] | pixel WINDOW X Y | "
        "close WINDOW\n",
        stderr);
    return 2;
}

int close_window(Window window) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return 1;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XCloseDisplay(display);
    return sent != 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc == 3 && std::string(argv[1]) == "close") return close_window(window_id(argv[2]));
    // Without a session bus in the environment, Qt's D-Bus users (accessibility, the
    // desktop's settings) would have libdbus autolaunch a bus of its own, whose socket in
    // /tmp (dbus 1.15 and later) another test, looking for the program's, would find.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    }
    QGuiApplication application(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() < 2) return usage();
    const QString command = args.at(1);
    if ((command == QLatin1String("clipboard") || command == QLatin1String("primary")) &&
        args.size() == 2) {
        const QClipboard::Mode mode =
            command == QLatin1String("primary") ? QClipboard::Selection : QClipboard::Clipboard;
        std::puts(QGuiApplication::clipboard()->text(mode).toUtf8().constData());
        return 0;
    }
    if (command == QLatin1String("grab") && (args.size() == 3 || args.size() == 4)) {
        const WId window = args.size() == 4 ? window_id(argv[3]) : 0;
        return QGuiApplication::primaryScreen()->grabWindow(window).save(args.at(2)) ? 0 : 1;
    }
    if (command == QLatin1String("pixel") && args.size() == 5) {
        const QImage image =
            QGuiApplication::primaryScreen()->grabWindow(window_id(argv[2])).toImage();
        const QColor colour = image.pixelColor(args.at(3).toInt(), args.at(4).toInt());
        std::puts(colour.name().toUtf8().constData());
        return 0;
    }
    return usage();
}
