// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include <QApplication>
#include <filesystem>
#include <iostream>

#include "settings/startup_error.h"
#include "ui/base_dir.h"
#include "ui/layout.h"
#include "ui/window_icon.h"

int main(int argc, char* argv[]) {
    // With no session bus in the environment, libdbus would start one of its own for the
    // toolkit's accessibility support (dbus-launch): it outlives the program, leaves files
    // in the home and runtime folders, and now and then hangs start-up (#8). The address
    // "disabled:" turns that autolaunch off; a bus that the session provides is still used.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    }
    // Only the program's name reaches Qt: the calculator reads no command-line arguments.
    int qt_argc = argc > 0 ? 1 : 0;
    QApplication application(qt_argc, argv);
    // Names the desktop entry, so a desktop shows its name and icon with the window.
    QApplication::setDesktopFileName(QStringLiteral(CALC_APP_ID));
    try {
        const std::filesystem::path files = calc::base_dir();
        QApplication::setWindowIcon(calc::load_window_icon(files / "icons"));
        calc::App app(files);
        app.show();
        return QApplication::exec();
    } catch (const calc::StartupError& error) {
        std::cerr << CALC_PROGRAM_NAME ": " << error.what() << '\n';
        return 1;
    }
}
