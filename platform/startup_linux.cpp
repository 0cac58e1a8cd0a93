// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include <dbus/dbus.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/startup.h"

namespace calc::platform {
namespace {

constexpr const char* SESSION_BUS = "DBUS_SESSION_BUS_ADDRESS";
constexpr const char* ACCESSIBILITY_BUS = "AT_SPI_BUS_ADDRESS";
// The D-Bus address that makes libdbus refuse to connect or to start a bus.
constexpr const char* NO_BUS = "disabled:";
// The accessibility bus's launcher, which the session bus names.
constexpr const char* LAUNCHER = "org.a11y.Bus";
constexpr const char* DBUS = "org.freedesktop.DBus";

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

// A private connection, closed and released on every path out.
struct CloseConnection {
    void operator()(DBusConnection* bus) const {
        dbus_connection_close(bus);
        dbus_connection_unref(bus);
    }
};
using Connection = std::unique_ptr<DBusConnection, CloseConnection>;

struct UnrefMessage {
    void operator()(DBusMessage* message) const { dbus_message_unref(message); }
};
using Message = std::unique_ptr<DBusMessage, UnrefMessage>;

// Sends a call and waits for its reply, as long as libdbus waits by default.
Message call(DBusConnection* bus, const char* destination, const char* path,
             const char* interface, const char* method) {
    const Message request(dbus_message_new_method_call(destination, path, interface, method));
    if (!request) return nullptr;
    // The launcher is not started for the question: it would outlive the program.
    dbus_message_set_auto_start(request.get(), FALSE);
    DBusError error;
    dbus_error_init(&error);
    Message reply(dbus_connection_send_with_reply_and_block(bus, request.get(), -1, &error));
    dbus_error_free(&error);
    return reply;
}

// Connects to the bus at `address`, authenticates and says Hello, as the toolkit does;
// nothing when the bus refuses. Not dbus_bus_get_private or dbus_bus_register: those hold
// locks of the whole library while they wait, which the toolkit would wait for in turn.
Connection connect_to(const std::string& address) {
    DBusError error;
    dbus_error_init(&error);
    Connection bus(dbus_connection_open_private(address.c_str(), &error));
    dbus_error_free(&error);
    if (bus && !call(bus.get(), DBUS, "/org/freedesktop/DBus", DBUS, "Hello")) bus.reset();
    return bus;
}

// Every step that the toolkit's accessibility bridge takes on the main thread, up to the
// reply to Hello on each bus: the accessibility bus given in the environment, which the
// toolkit takes instead of asking; else the session bus, and the accessibility bus that
// its launcher names, if the launcher runs.
void walk(const std::string& session, const std::string& accessibility) {
    if (!accessibility.empty()) {
        connect_to(accessibility);
        return;
    }
    const Connection bus = connect_to(session);
    if (!bus) return;
    const Message reply = call(bus.get(), LAUNCHER, "/org/a11y/bus", LAUNCHER, "GetAddress");
    const char* named = nullptr;
    if (reply && dbus_message_get_args(reply.get(), nullptr, DBUS_TYPE_STRING, &named,
                                       DBUS_TYPE_INVALID)) {
        connect_to(named);
    }
}

// Leaves the toolkit no bus to connect to, and so no accessibility bridge.
void turn_buses_off() {
    ::setenv(SESSION_BUS, NO_BUS, 1);
    ::unsetenv(ACCESSIBILITY_BUS);
}

// Ends this process's children and waits for them. Before the toolkit starts, the only
// ones are the programs of "unixexec:" addresses, which libdbus starts and never ends.
void end_children() {
    std::vector<pid_t> children;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream list(task.path() / "children");
        for (pid_t child = 0; list >> child;) children.push_back(child);
    }
    for (const pid_t child : children) {
        ::kill(child, SIGKILL);
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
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

struct BusGuard::Walk {
    std::chrono::steady_clock::time_point deadline;
    std::future<void> done;
    std::thread thread;
};

BusGuard::BusGuard(std::chrono::milliseconds wait) : walk_(std::make_unique<Walk>()) {
    ::setenv(SESSION_BUS, session_bus_address().c_str(), 1);
    const char* given = std::getenv(ACCESSIBILITY_BUS);
    std::string accessibility = given != nullptr ? given : "";
    std::string session = std::getenv(SESSION_BUS);
    if (session == NO_BUS && accessibility.empty()) return;
    walk_->deadline = std::chrono::steady_clock::now() + wait;
    // The thread owns all it uses, so that it may outlive this guard.
    std::packaged_task<void()> task(
        [session = std::move(session), accessibility = std::move(accessibility)] {
            walk(session, accessibility);
        });
    walk_->done = task.get_future();
    try {
        walk_->thread = std::thread(std::move(task));
    } catch (const std::system_error&) {
        // No thread to walk with: the buses go untried, and so unused.
        turn_buses_off();
    }
}

BusGuard::~BusGuard() { settle(); }

void BusGuard::settle() {
    if (!walk_->thread.joinable()) return;
    if (walk_->done.wait_until(walk_->deadline) == std::future_status::ready) {
        walk_->thread.join();
        end_children();
        return;
    }
    // A bus that keeps the walk waiting would keep the toolkit waiting on the main thread:
    // the window shows without the accessibility bridge instead. The walk's thread stays
    // blocked on a connection of its own, holding no lock that the toolkit needs.
    end_children();
    walk_->thread.detach();
    turn_buses_off();
}

}  // namespace calc::platform
