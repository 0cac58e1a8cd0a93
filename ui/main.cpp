// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include <QApplication>
#include <iostream>

#include "ui/layout.h"
#include "settings/startup_error.h"

int main(int argc, char* argv[]) {
    // Only the program's name reaches Qt: the calculator reads no command-line arguments.
    int qt_argc = argc > 0 ? 1 : 0;
    QApplication application(qt_argc, argv);
    try {
        calc::App app;
        app.show();
        return QApplication::exec();
    } catch (const calc::StartupError& error) {
        std::cerr << "calculator: " << error.what() << '\n';
        return 1;
    }
}
