// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "ui/window/startup_failure.h"

#include <QString>
#include <QtGlobal>
#include <cstdlib>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/startup.h"

namespace calc {
namespace {

// Qt takes its message handler as a plain function pointer, so the state lives here.
QtMessageHandler previous_handler = nullptr;

// A message held back, with copies of its context's texts: the originals need not outlive
// the call.
struct HeldMessage {
    QtMsgType type;
    std::string category, file, function;
    int line;
    QString text;
};

// The most messages held back; a start that says more than this has said enough.
constexpr std::size_t MAX_HELD = 200;

std::mutex held_lock;
std::vector<HeldMessage> held;

void hold_during_startup(QtMsgType type, const QMessageLogContext& context,
                         const QString& message) {
    if (type == QtFatalMsg) {
        platform::report_startup_failure(message.toStdString());
        std::_Exit(1);
    }
    const auto text = [](const char* from) { return std::string(from != nullptr ? from : ""); };
    const std::lock_guard<std::mutex> guard(held_lock);
    if (held.size() < MAX_HELD) {
        held.push_back({type, text(context.category), text(context.file), text(context.function),
                        context.line, message});
    }
}

std::vector<HeldMessage> take_held() {
    const std::lock_guard<std::mutex> guard(held_lock);
    return std::exchange(held, {});
}

}  // namespace

StartupMessages::StartupMessages() { previous_handler = qInstallMessageHandler(hold_during_startup); }

StartupMessages::~StartupMessages() {
    qInstallMessageHandler(previous_handler);
    take_held();
}

void StartupMessages::started() {
    qInstallMessageHandler(previous_handler);
    for (const HeldMessage& message : take_held()) {
        const QMessageLogContext context(message.file.c_str(), message.line,
                                         message.function.c_str(), message.category.c_str());
        previous_handler(message.type, context, message.text);
    }
}

}  // namespace calc
