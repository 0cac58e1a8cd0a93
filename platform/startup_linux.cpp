// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include <dbus/dbus.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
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
#include "platform/startup_error.h"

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

// An X connection, closed on every path out.
struct Disconnect {
    void operator()(xcb_connection_t* x) const { xcb_disconnect(x); }
};
using XConnection = std::unique_ptr<xcb_connection_t, Disconnect>;

// The accessibility bus that the root window of the X display's default screen names in
// its AT_SPI_BUS property, as the toolkit's X11 platform reads it (a string of at most 512
// bytes); empty when there is none or the display cannot be opened.
std::string root_window_bus(const std::string& display) {
    int screen_number = 0;
    const XConnection x(xcb_connect(display.c_str(), &screen_number));
    if (xcb_connection_has_error(x.get()) != 0) return {};
    xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(x.get()));
    for (int i = 0; i < screen_number && screen.rem > 0; ++i) xcb_screen_next(&screen);
    if (screen.rem == 0) return {};
    constexpr std::string_view NAME = "AT_SPI_BUS";
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(
            x.get(), xcb_intern_atom(x.get(), 1, static_cast<uint16_t>(NAME.size()), NAME.data()),
            nullptr),
        &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE) return {};
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> property(
        xcb_get_property_reply(
            x.get(),
            xcb_get_property(x.get(), 0, screen.data->root, atom->atom, XCB_ATOM_STRING, 0, 128),
            nullptr),
        &std::free);
    if (!property || property->format != 8) return {};
    const auto* value = static_cast<const char*>(xcb_get_property_value(property.get()));
    return std::string(value,
                       static_cast<std::size_t>(xcb_get_property_value_length(property.get())));
}

// Every step that the toolkit's accessibility bridge takes on the main thread, up to the
// reply to Hello on each bus: the accessibility bus given in the environment, which the
// toolkit takes instead of asking; else the session bus, the accessibility bus that its
// launcher names, if the launcher runs, and on X11 also the one that the root window names
// (`display` is then the X display, else empty), whatever the launcher said.
void walk(const std::string& session, const std::string& accessibility,
          const std::string& display) {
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
    if (display.empty()) return;
    // The launcher sets the property to its own bus, which is then walked already.
    const std::string on_root = root_window_bus(display);
    if (!on_root.empty() && (named == nullptr || on_root != named)) connect_to(on_root);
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

// The window systems that the toolkit may start on: those of the platforms that
// QT_QPA_PLATFORM names ("name:arguments" entries split by ';', as the toolkit reads it), or
// either when it names none. `other`: it names a platform of another kind (offscreen, vnc,
// eglfs and the like), which may need no display at all.
struct WindowSystems {
    bool x11 = false;
    bool wayland = false;
    bool other = false;
    bool named = false;
};

WindowSystems toolkit_window_systems() {
    WindowSystems systems;
    const char* given = std::getenv("QT_QPA_PLATFORM");
    std::string_view entries(given != nullptr ? given : "");
    while (!entries.empty()) {
        const std::size_t end = std::min(entries.find(';'), entries.size());
        const std::string_view entry = entries.substr(0, end);
        entries.remove_prefix(std::min(end + 1, entries.size()));
        std::string name(entry.substr(0, entry.find(':')));
        if (name.empty()) continue;
        std::ranges::transform(name, name.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        systems.named = true;
        if (name == "xcb") {
            systems.x11 = true;
        } else if (name.starts_with("wayland")) {
            systems.wayland = true;
        } else {
            systems.other = true;
        }
    }
    if (!systems.named) systems.x11 = systems.wayland = true;
    return systems;
}

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Opens and closes the X display that DISPLAY names, as the toolkit's X11 platform opens
// it, authentication included.
bool x_display_opens() {
    const XConnection x(xcb_connect(nullptr, nullptr));
    return xcb_connection_has_error(x.get()) == 0;
}

// Connects to the Wayland display's socket and closes it, as libwayland-client finds it: a
// path, or a name in the runtime folder.
bool wayland_display_answers(const std::string& name) {
    std::string path = name;
    if (!path.starts_with('/')) {
        const std::string runtime = variable("XDG_RUNTIME_DIR");
        if (runtime.empty()) return false;
        path = runtime + "/" + name;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path)) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool answered =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return answered;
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

// Without a display, the toolkit tries its platforms, fails, and ends with a fatal message
// that advises reinstalling the program. The displays are tried here first, each in about a
// millisecond, and a start that has none names what is missing instead.
void check_window_system() {
    const WindowSystems systems = toolkit_window_systems();
    if (systems.other) return;
    const std::string x_display = variable("DISPLAY");
    if (systems.x11 && !x_display.empty() && x_display_opens()) return;
    const std::string wayland_display = variable("WAYLAND_DISPLAY");
    if (systems.wayland) {
        // libwayland-client takes an open connection that WAYLAND_SOCKET names before all.
        if (!variable("WAYLAND_SOCKET").empty()) return;
        if (wayland_display_answers(wayland_display.empty() ? "wayland-0" : wayland_display)) {
            // The toolkit's first choice outside a Wayland session is X11, which cannot serve.
            if (!systems.named) ::setenv("QT_QPA_PLATFORM", "wayland", 1);
            return;
        }
    }
    std::vector<std::string> failed;
    if (systems.x11 && !x_display.empty()) failed.push_back("open the X display " + x_display);
    if (systems.wayland && !wayland_display.empty()) {
        failed.push_back("connect to the Wayland display " + wayland_display);
    }
    if (failed.empty()) {
        if (systems.x11 && systems.wayland) {
            throw StartupError("Cannot start: neither DISPLAY nor WAYLAND_DISPLAY is set");
        }
        throw StartupError(std::string("Cannot start: ") +
                           (systems.x11 ? "DISPLAY" : "WAYLAND_DISPLAY") + " is not set");
    }
    std::string message = "Cannot " + failed.front();
    if (failed.size() > 1) message += " or " + failed.back();
    throw StartupError(message);
}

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
    // The toolkit reads the root window's bus only on its X11 platform.
    std::string display = toolkit_window_systems().x11 ? variable("DISPLAY") : "";
    walk_->deadline = std::chrono::steady_clock::now() + wait;
    // The thread owns all it uses, so that it may outlive this guard.
    std::packaged_task<void()> task(
        [session = std::move(session), accessibility = std::move(accessibility),
         display = std::move(display)] { walk(session, accessibility, display); });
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
