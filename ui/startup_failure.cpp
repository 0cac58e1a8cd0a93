// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "ui/startup_failure.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

#ifndef CALC_PROGRAM_NAME
#error "CALC_PROGRAM_NAME (the installed program's name) is unset"
#endif

namespace calc {
namespace {

// Qt takes its message handler as a plain function pointer, so the handler it replaced
// can only be kept here, for the messages that do not end start-up.
QtMessageHandler previous_handler = nullptr;

void end_startup_on_fatal(QtMsgType type, const QMessageLogContext& context,
                          const QString& message) {
    if (type != QtFatalMsg) {
        previous_handler(type, context, message);
        return;
    }
    report_startup_failure(message.toStdString());
    std::_Exit(1);
}

}  // namespace

void report_startup_failure(std::string_view message) noexcept {
    // One write of the whole line, built without allocating where memory may have run out.
    static constexpr std::string_view PREFIX = CALC_PROGRAM_NAME ": ";
    std::fwrite(PREFIX.data(), 1, PREFIX.size(), stderr);
    std::fwrite(message.data(), 1, message.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    show_startup_failure(message);
}

FatalMessagesEndStartup::FatalMessagesEndStartup() {
    previous_handler = qInstallMessageHandler(end_startup_on_fatal);
}

FatalMessagesEndStartup::~FatalMessagesEndStartup() { qInstallMessageHandler(previous_handler); }

}  // namespace calc
