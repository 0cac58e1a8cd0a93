// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include <QApplication>
#include <chrono>
#include <exception>
#include <filesystem>
#include <optional>

#include "platform/platform.h"
#include "platform/startup.h"
#include "ui/window/layout.h"
#include "ui/window/startup_failure.h"
#include "ui/images/window_icon.h"

int main(int argc, char* argv[]) {
    // Each line of the toolkit's goes through the program's own handler from here on.
    std::optional<calc::StartupMessages> messages(std::in_place);
    // The buses are tried while the start goes on, for at most this long: a bus that takes
    // longer is left out, and the window shows without the accessibility bridge.
    calc::platform::BusGuard buses(std::chrono::milliseconds(1500));
    // Only the program's name reaches Qt: the calculator reads no command-line arguments.
    int qt_argc = argc > 0 ? 1 : 0;
    // Declared in this order so that the window goes before the application.
    std::optional<QApplication> application;
    std::optional<calc::App> app;
    // Every failure up to the shown window ends here with a message and status 1.
    try {
        const calc::platform::ToolkitBoxWatch toolkit_box_watch;
        buses.settle();
        calc::platform::check_window_system();
        application.emplace(qt_argc, argv);
        // Names the desktop entry, so a desktop shows its name and icon with the window.
        QApplication::setDesktopFileName(QStringLiteral(CALC_APP_ID));
        const std::filesystem::path files = calc::platform::base_dir();
        app.emplace(files);
        calc::set_window_icon(*app, files / "icons");
        app->show();
    } catch (const std::exception& error) {
        messages.reset();
        calc::platform::report_startup_failure(error.what());
        return 1;
    } catch (...) {
        messages.reset();
        calc::platform::report_startup_failure("Start-up failed for an unknown reason");
        return 1;
    }
    messages->started();
    messages.reset();
    return QApplication::exec();
}
