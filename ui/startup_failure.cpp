// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "ui/startup_failure.h"

#include <QString>
#include <QtGlobal>
#include <cstdlib>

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

FatalMessagesEndStartup::FatalMessagesEndStartup() {
    previous_handler = qInstallMessageHandler(end_startup_on_fatal);
}

FatalMessagesEndStartup::~FatalMessagesEndStartup() { qInstallMessageHandler(previous_handler); }

}  // namespace calc
