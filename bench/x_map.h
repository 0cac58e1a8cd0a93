// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
//
// Waiting for a program's window to appear on an X server.
#pragma once

#include <X11/Xlib.h>
#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <chrono>

namespace calc::bench {

/// Waits up to 10 s for a managed (not override-redirect) top-level window to be mapped.
/// The connection must listen to the root window's SubstructureNotify. Its socket is
/// polled, so the event is seen as soon as the server sends it; the short poll timeout only
/// serves to notice a program that exits without a window.
/// @param x the connection
/// @param pid the program expected to map it; reaped when it exits first
/// @param exited set when the program exited (and was reaped)
/// @return the window, or 0 when none was mapped
inline Window wait_for_map(Display* x, pid_t pid, bool& exited) {
    constexpr auto MAP_TIMEOUT = std::chrono::seconds(10);
    exited = false;
    const auto deadline = std::chrono::steady_clock::now() + MAP_TIMEOUT;
    pollfd pfd{ConnectionNumber(x), POLLIN, 0};
    while (std::chrono::steady_clock::now() < deadline) {
        while (XPending(x) > 0) {
            XEvent event;
            XNextEvent(x, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect) return event.xmap.window;
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            exited = true;
            return 0;
        }
        poll(&pfd, 1, 20);
    }
    return 0;
}

}  // namespace calc::bench
