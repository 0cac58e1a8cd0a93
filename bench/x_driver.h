// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
//
// Playing keys and clicks into an X server and watching windows repaint.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace calc::bench {

/// A failure of the X session: the server lacks an extension, a program shows no window,
/// a key has no key code.
class XFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// A client of an X server that sends keys and clicks through the XTEST extension and
/// reports the repaints of watched windows through the DAMAGE extension, one rectangle
/// per drawing request.
///
/// Every wait polls the connection's socket, so an event is seen as soon as it arrives;
/// the time returned for an event is the time it was read.
class XDriver {
  public:
    using Clock = std::chrono::steady_clock;

    /// Opens the display and listens for top-level windows being mapped; rests the pointer
    /// in the screen's bottom-right corner.
    /// @param display_name such as ":5"
    /// @throws XFailure when the display cannot be opened or lacks XTEST or DAMAGE
    explicit XDriver(const std::string& display_name);
    XDriver(const XDriver&) = delete;
    XDriver& operator=(const XDriver&) = delete;
    /// Closes the connection.
    ~XDriver();

    /// Waits up to 10 s for a managed (not override-redirect) top-level window to be mapped.
    /// @param pid the program expected to map it; reaped when it exits first
    /// @param exited set when the program exited (and was reaped)
    /// @return the window, or 0 when none was mapped
    Window wait_for_map(pid_t pid, bool& exited);
    /// The window's size and position.
    XRectangle geometry(Window window);
    /// Moves a top-level window to a position on the screen.
    void move(Window window, int x, int y);
    /// Starts reporting the window's repaints.
    void watch(Window window);
    /// Gives the window the keyboard focus.
    void focus(Window window);

    /// Presses a key, and sends the request at once.
    /// @param keysym a keysym name, such as "7", "KP_Add" or "Return"
    /// @throws XFailure when no key types that keysym without a modifier
    void press(std::string_view keysym);
    /// Releases a key pressed with `press`.
    void release(std::string_view keysym);
    /// Presses and releases a key.
    void tap(std::string_view keysym);
    /// Clicks the left button at a point of the window, then moves the pointer back to its
    /// resting place, clear of every window.
    void click(Window window, int x, int y);

    /// Waits until no watched window has been repainted for `quiet`, at most 3 s in all.
    void wait_quiet(Clock::duration quiet);
    /// Waits for a repaint of the window whose rectangle satisfies `wanted`.
    /// @return when it was read, or nothing when `timeout` passed first
    std::optional<Clock::time_point> wait_for_damage(
        Window window, const std::function<bool(const XRectangle&)>& wanted,
        Clock::duration timeout);
    /// Every repainted rectangle of the window over a span of time.
    std::vector<XRectangle> collect_damage(Window window, Clock::duration span);
    /// Waits for the server to handle every request sent, then drops the events read.
    void discard_events();

  private:
    // Reads events until the deadline, or until on_damage returns true.
    bool pump(Clock::time_point deadline,
              const std::function<bool(Window, const XRectangle&)>& on_damage);
    KeyCode keycode(std::string_view keysym);
    void move_pointer(Window relative_to, int x, int y);

    Display* x = nullptr;
    int damage_notify = 0;
};

}  // namespace calc::bench
