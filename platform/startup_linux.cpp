// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include <dbus/dbus.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/descriptor_linux.h"
#include "platform/startup.h"

namespace calc::platform {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* SESSION_BUS = "DBUS_SESSION_BUS_ADDRESS";
constexpr const char* ACCESSIBILITY_BUS = "AT_SPI_BUS_ADDRESS";
// The D-Bus address that makes libdbus refuse to connect or to start a bus.
constexpr const char* NO_BUS = "disabled:";
// The accessibility bus's launcher, which the session bus names.
constexpr const char* LAUNCHER = "org.a11y.Bus";

// The session bus's address as libdbus would find it, less the ways that start a bus:
// "autolaunch:" entries run dbus-launch, whose bus outlives the program, leaves files in
// the home and runtime folders, and now and then hangs start-up. Without an address,
// libdbus takes the bus of the user's runtime folder, and else autolaunches.
std::string session_bus_address() {
    const char* given = std::getenv(SESSION_BUS);
    if (given == nullptr || *given == '\0') {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime == nullptr || *runtime == '\0') return NO_BUS;
        const std::string path = std::string(runtime) + "/bus";
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != ::getuid()) {
            return NO_BUS;
        }
        char* escaped = dbus_address_escape_value(path.c_str());
        if (escaped == nullptr) return NO_BUS;
        std::string address = std::string("unix:path=") + escaped;
        dbus_free(escaped);
        return address;
    }
    std::string kept;
    std::string_view entries(given);
    while (!entries.empty()) {
        const std::size_t end = std::min(entries.find(';'), entries.size());
        const std::string_view entry = entries.substr(0, end);
        entries.remove_prefix(std::min(end + 1, entries.size()));
        if (entry.empty() || entry.substr(0, entry.find(':')) == "autolaunch") continue;
        if (!kept.empty()) kept += ';';
        kept += entry;
    }
    return kept.empty() ? NO_BUS : kept;
}

// Connects to the bus at `address` and says Hello, as the toolkit does; nothing when the
// bus refuses.
DBusConnection* connect_to(const char* address) {
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* bus = dbus_connection_open_private(address, &error);
    if (bus != nullptr && !dbus_bus_register(bus, &error)) bus = nullptr;
    dbus_error_free(&error);
    return bus;
}

// The address of the accessibility bus that the session bus names, if its launcher runs.
// The launcher is not started for the question: it would outlive the program.
std::string named_accessibility_bus(DBusConnection* session) {
    DBusMessage* call =
        dbus_message_new_method_call(LAUNCHER, "/org/a11y/bus", LAUNCHER, "GetAddress");
    if (call == nullptr) return {};
    dbus_message_set_auto_start(call, FALSE);
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* reply =
        dbus_connection_send_with_reply_and_block(session, call, DBUS_TIMEOUT_INFINITE, &error);
    const char* address = nullptr;
    std::string found;
    if (reply != nullptr &&
        dbus_message_get_args(reply, &error, DBUS_TYPE_STRING, &address, DBUS_TYPE_INVALID)) {
        found = address;
    }
    dbus_error_free(&error);
    return found;
}

// The child's whole work: every step that the toolkit's accessibility bridge takes on the
// main thread up to the reply to Hello, without a time limit. Its parent judges by the
// time it takes.
[[noreturn]] void walk_the_buses() {
    // Nothing that the child or a program it starts says reaches the user.
    const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ::dup2(quiet, 1);
    ::dup2(quiet, 2);
    // The toolkit takes an accessibility bus given in the environment instead of asking.
    if (const char* given = std::getenv(ACCESSIBILITY_BUS); given != nullptr && *given != '\0') {
        connect_to(given);
        ::_exit(0);
    }
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* session = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    if (session != nullptr) {
        const std::string accessibility = named_accessibility_bus(session);
        if (!accessibility.empty()) connect_to(accessibility.c_str());
    }
    ::_exit(0);
}

// Puts /dev/null on each closed standard descriptor. open() takes the lowest free number,
// which is the closed one. Without /dev/null nothing safe is left to do.
void open_standard_streams(int, char**, char**) {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        if (::open("/dev/null", O_RDWR) != fd) ::_exit(1);
    }
}

// An executable's pre-initialisers run before the initialisers of every library it loads,
// and so before any code that might open a file. The entry is part of this file's object,
// which the linker takes into every program that calls a function below.
[[gnu::section(".preinit_array"), gnu::used]] void (*const open_standard_streams_first)(
    int, char**, char**) = open_standard_streams;

}  // namespace

// Standard error is where a Linux desktop and terminal show a failed start.
void show_startup_failure(std::string_view) noexcept {}

// Qt shows no boxes of its own here.
ToolkitBoxWatch::ToolkitBoxWatch() = default;
ToolkitBoxWatch::~ToolkitBoxWatch() = default;

// Qt reports a plugin that does not load with its fatal message alone, which ends start-up
// through the program's handler.
void load_window_system_plugin() {}

void avoid_stuck_buses(std::chrono::milliseconds wait) {
    ::setenv(SESSION_BUS, session_bus_address().c_str(), 1);
    const char* accessibility = std::getenv(ACCESSIBILITY_BUS);
    if (std::string_view(std::getenv(SESSION_BUS)) == NO_BUS &&
        (accessibility == nullptr || *accessibility == '\0')) {
        return;
    }
    // A child walks the buses in a process group of its own, which ends with all it started
    // (a "unixexec:" program among them) as soon as the answer is known or the time is up.
    // It closes its end of the pipe when it is through; the pipe is closed on exec, so no
    // program that it starts holds it open.
    int through[2];
    if (::pipe2(through, O_CLOEXEC) != 0) return;
    const pid_t child = ::fork();
    if (child == 0) {
        ::setpgid(0, 0);
        ::close(through[0]);
        walk_the_buses();
    }
    ::close(through[1]);
    const Descriptor pipe(through[0]);
    if (child < 0) return;
    ::setpgid(child, child);
    const Clock::time_point deadline = Clock::now() + wait;
    bool answered = false;
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) break;
        pollfd end{pipe.get(), POLLIN, 0};
        const int ready = ::poll(&end, 1, static_cast<int>(left.count()));
        if (ready > 0 || (ready < 0 && errno != EINTR)) {
            answered = ready > 0;
            break;
        }
    }
    // The child is not waited for before this, so that its group cannot be taken meanwhile.
    ::kill(-child, SIGKILL);
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    // A bus that keeps the child waiting would keep the toolkit waiting on the main thread:
    // the window shows without the accessibility bridge instead.
    if (!answered) {
        ::setenv(SESSION_BUS, NO_BUS, 1);
        ::unsetenv(ACCESSIBILITY_BUS);
    }
}

}  // namespace calc::platform
