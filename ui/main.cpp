// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include <QApplication>
#include <exception>
#include <filesystem>
#include <optional>

#include "ui/base_dir.h"
#include "ui/layout.h"
#include "ui/startup_failure.h"
#include "ui/window_icon.h"
#include "ui/window_system_plugin.h"

int main(int argc, char* argv[]) {
    // With no session bus in the environment, libdbus would start one of its own for the
    // toolkit's accessibility support (dbus-launch): it outlives the program, leaves files
    // in the home and runtime folders, and now and then hangs start-up. The address
    // "disabled:" turns that autolaunch off; a bus that the session provides is still used.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    }
    // Only the program's name reaches Qt: the calculator reads no command-line arguments.
    int qt_argc = argc > 0 ? 1 : 0;
    // Declared in this order so that the window goes before the application.
    std::optional<QApplication> application;
    std::optional<calc::App> app;
    // Every failure up to the shown window ends here with a message and status 1.
    try {
        const calc::FatalMessagesEndStartup fatal_messages_end_startup;
        const calc::ToolkitBoxWatch toolkit_box_watch;
        calc::load_window_system_plugin();
        application.emplace(qt_argc, argv);
        // Names the desktop entry, so a desktop shows its name and icon with the window.
        QApplication::setDesktopFileName(QStringLiteral(CALC_APP_ID));
        const std::filesystem::path files = calc::base_dir();
        QApplication::setWindowIcon(calc::load_window_icon(files / "icons"));
        app.emplace(files);
        app->show();
    } catch (const std::exception& error) {
        calc::report_startup_failure(error.what());
        return 1;
    } catch (...) {
        calc::report_startup_failure("Start-up failed for an unknown reason");
        return 1;
    }
    return QApplication::exec();
}
