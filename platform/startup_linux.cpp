// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/descriptor_linux.h"
#include "platform/startup.h"

namespace calc::platform {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* BUS_VARIABLE = "DBUS_SESSION_BUS_ADDRESS";
// The D-Bus address that makes libdbus refuse to connect or to start a bus.
constexpr const char* NO_BUS = "disabled:";

// A value of a D-Bus address with its %XX escapes decoded.
std::string unescape(std::string_view value) {
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        unsigned char byte = 0;
        if (value[i] == '%' && i + 2 < value.size() &&
            std::from_chars(value.data() + i + 1, value.data() + i + 3, byte, 16).ptr ==
                value.data() + i + 3) {
            text += static_cast<char>(byte);
            i += 2;
        } else {
            text += value[i];
        }
    }
    return text;
}

struct UnixAddress {
    sockaddr_un address{};
    socklen_t length = 0;
};

// The socket of one "unix:path=..." or "unix:abstract=..." entry; nothing for another entry.
std::optional<UnixAddress> unix_address(std::string_view entry) {
    constexpr std::string_view TRANSPORT = "unix:";
    if (entry.substr(0, TRANSPORT.size()) != TRANSPORT) return std::nullopt;
    entry.remove_prefix(TRANSPORT.size());
    while (!entry.empty()) {
        const std::size_t comma = entry.find(',');
        const std::string_view pair = entry.substr(0, comma);
        entry.remove_prefix(comma == std::string_view::npos ? entry.size() : comma + 1);
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view key = pair.substr(0, equals);
        if (key != "path" && key != "abstract") continue;
        const std::string name = unescape(pair.substr(equals + 1));
        UnixAddress found;
        found.address.sun_family = AF_UNIX;
        // An abstract name starts after a NUL byte.
        const std::size_t start = key == "abstract" ? 1 : 0;
        if (name.empty() || start + name.size() >= sizeof found.address.sun_path) return std::nullopt;
        std::memcpy(found.address.sun_path + start, name.data(), name.size());
        found.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + start + name.size() +
                                              (start == 0 ? 1 : 0));
        return found;
    }
    return std::nullopt;
}

// Waits until the socket is ready for `events`, or the deadline passes.
bool ready(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd wanted{fd, events, 0};
        const int result = ::poll(&wanted, 1, static_cast<int>(left.count()));
        if (result > 0) return true;
        if (result < 0 && errno != EINTR) return false;
    }
}

enum class Bus { Unreachable, Silent, Answers };

// Connects to the bus and asks for the authentication mechanisms it supports: "AUTH" with
// no mechanism, to which every D-Bus server replies with a line ("REJECTED ..."). The
// reply's arrival is all that is looked at.
Bus ask(const UnixAddress& bus, Clock::time_point deadline) {
    const Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (socket.get() < 0) return Bus::Unreachable;
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&bus.address), bus.length) != 0) {
        // A listening socket whose queue is full does not take the connection yet.
        if (errno != EAGAIN && errno != EINPROGRESS) return Bus::Unreachable;
        int error = 0;
        socklen_t size = sizeof error;
        if (!ready(socket.get(), POLLOUT, deadline)) return Bus::Silent;
        if (::getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
            return Bus::Unreachable;
        }
    }
    // The protocol starts with one NUL byte from the client.
    constexpr std::string_view REQUEST("\0AUTH\r\n", 7);
    std::size_t sent = 0;
    while (sent < REQUEST.size()) {
        if (!ready(socket.get(), POLLOUT, deadline)) return Bus::Silent;
        const ssize_t n = ::send(socket.get(), REQUEST.data() + sent, REQUEST.size() - sent,
                                 MSG_NOSIGNAL);
        if (n < 0 && errno != EAGAIN && errno != EINTR) return Bus::Unreachable;
        if (n > 0) sent += static_cast<std::size_t>(n);
    }
    std::string reply;
    while (reply.find('\n') == std::string::npos) {
        if (!ready(socket.get(), POLLIN, deadline)) return Bus::Silent;
        char buffer[256];
        const ssize_t n = ::recv(socket.get(), buffer, sizeof buffer, 0);
        if (n == 0) return Bus::Unreachable;
        if (n < 0 && errno != EAGAIN && errno != EINTR) return Bus::Unreachable;
        if (n > 0) reply.append(buffer, static_cast<std::size_t>(n));
    }
    return Bus::Answers;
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

void avoid_silent_session_bus(std::chrono::milliseconds wait) {
    const char* address = std::getenv(BUS_VARIABLE);
    // Without a session bus in the environment, libdbus would start one of its own for the
    // toolkit's accessibility support (dbus-launch): it outlives the program, leaves files
    // in the home and runtime folders, and now and then hangs start-up.
    if (address == nullptr || *address == '\0') {
        ::setenv(BUS_VARIABLE, NO_BUS, 1);
        return;
    }
    // libdbus takes the entries in order and keeps the first one it can connect to, even
    // one that then never answers: so does this.
    const Clock::time_point deadline = Clock::now() + wait;
    std::string_view entries(address);
    while (!entries.empty()) {
        const std::size_t semicolon = entries.find(';');
        const std::string_view entry = entries.substr(0, semicolon);
        entries.remove_prefix(semicolon == std::string_view::npos ? entries.size() : semicolon + 1);
        if (entry.empty()) continue;
        const std::optional<UnixAddress> bus = unix_address(entry);
        if (!bus) return;  // another transport: used as given
        switch (ask(*bus, deadline)) {
            case Bus::Answers: return;
            case Bus::Silent: ::setenv(BUS_VARIABLE, NO_BUS, 1); return;
            case Bus::Unreachable: break;
        }
    }
}

}  // namespace calc::platform
