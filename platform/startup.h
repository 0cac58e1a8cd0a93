// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <memory>
#include <string_view>

/// What start-up needs of the system, without the toolkit: keeping the toolkit's start from
/// hanging or failing twice, and telling the user why a start failed. One source file per
/// system (startup_linux.cpp, startup_windows.cpp) beside the shared startup.cpp, chosen
/// once by CALC_SYSTEM in the top-level CMakeLists.txt.
///
/// On Linux the program's standard input, output and error are also open before any of its
/// code runs: each closed one is opened on /dev/null, since the next file opened would take
/// its number (the X connection, say, would become standard error). That happens in every
/// program that calls into startup_linux.cpp.
namespace calc::platform {

/// Tells the user why start-up ended, before the program exits with status 1: the line
/// "quorvane-calculator: <message>" on the standard error stream, then
/// `show_startup_failure`. Allocates nothing before the line is written. A file size limit
/// that binds standard error cuts the line short instead of ending the process (SIGXFSZ is
/// ignored from here on). `message`, what failed and why, may be several lines.
void report_startup_failure(std::string_view message) noexcept;

/// Shows a start-up failure where a program started from the desktop has no visible
/// standard error: nothing on Linux, whose desktops and terminals show standard error; on
/// Windows a message box titled with the product's name, which waits for the user, unless
/// the toolkit has shown one of its own during start-up (see `ToolkitBoxWatch`), so that a
/// failure is one box. `message` is UTF-8.
void show_startup_failure(std::string_view message) noexcept;

/// While it lives, notes whether the toolkit shows a message box of its own on this
/// thread: Qt does on Windows when it finds no platform plugin it can load, before it ends
/// with a fatal message. On Linux there is nothing to note. Create at most one at a time,
/// on the thread that starts the toolkit.
class ToolkitBoxWatch {
  public:
    ToolkitBoxWatch();
    /// Stops noting; what was noted stays.
    ~ToolkitBoxWatch();
    ToolkitBoxWatch(const ToolkitBoxWatch&) = delete;
    ToolkitBoxWatch& operator=(const ToolkitBoxWatch&) = delete;
};

/// Keeps the toolkit away from D-Bus buses that would stop the start. Qt's accessibility
/// bridge connects to the session bus on the main thread while the window is built, asks it
/// for the accessibility bus and connects to that one too (or to AT_SPI_BUS_ADDRESS
/// instead); on X11 it also connects to the bus that the root window's AT_SPI_BUS property
/// names. Qt's desktop themes may connect to the session bus while the application is
/// constructed. Each step waits for the bus's answer for long, some without end.
///
/// On Linux the guard takes every one of those steps itself, up to and including the
/// reply to Hello on each bus, whatever the addresses' transports, on a thread of its own
/// that runs while the program goes on; `settle` waits for it until a deadline and then
/// tells the toolkit, through the environment, which buses to use. First, "autolaunch:"
/// entries leave the session bus's address (libdbus would start a bus that outlives the
/// program), and without an address the runtime folder's bus is named as libdbus would
/// find it; with none left, D-Bus is off ("disabled:"). A walk that is not through by the
/// deadline turns the buses off (the session bus's address "disabled:", AT_SPI_BUS_ADDRESS
/// unset): the window then shows without the accessibility bridge. Nothing is written, and
/// the programs that "unixexec:" addresses start for the walk are ended. On Windows it does
/// nothing, as Qt there has no bus.
///
/// Create one before anything else of the program's own runs, on the one thread there is;
/// until `settle` has run, nothing may touch the environment or a bus.
class BusGuard {
  public:
    /// Starts the walk; `wait` is how long the buses may take, all steps together, from now.
    explicit BusGuard(std::chrono::milliseconds wait);
    /// Settles, if that has not been done.
    ~BusGuard();
    BusGuard(const BusGuard&) = delete;
    BusGuard& operator=(const BusGuard&) = delete;

    /// Waits for the walk until its deadline and sets the environment by its outcome. Call
    /// before the toolkit starts; later calls do nothing.
    void settle();

  private:
    struct Walk;
    std::unique_ptr<Walk> walk_;
};

/// Makes sure that the toolkit can reach a window system before it starts, so that a start
/// without one is one start-up failure, reported once by the program and naming its cause.
///
/// On Windows, Qt shows a message box of its own when no platform plugin loads and then
/// ends with a fatal message, which the program would report in a second box; so the
/// plugin beside the program (platforms/qwindows.dll) is loaded here first, and stays
/// loaded for Qt.
///
/// On Linux, Qt without a display ends with a fatal message that advises reinstalling the
/// program. So the displays of the platforms that QT_QPA_PLATFORM names, or both when it
/// names none, are tried here: the X display that DISPLAY names, opened as Qt opens it, and
/// the Wayland display's socket (WAYLAND_DISPLAY, "wayland-0" when unset, in the runtime
/// folder unless a path; a WAYLAND_SOCKET counts as reached). A platform of another kind in
/// QT_QPA_PLATFORM (offscreen, say) may need no display, and then nothing is tried. When
/// only the Wayland display answers and QT_QPA_PLATFORM is unset, it is set to "wayland",
/// since Qt would try X11 alone outside a Wayland session. Call after `BusGuard::settle`.
/// @throws StartupError when nothing can be reached: on Linux naming the displays that did
/// not answer, or the variables that are unset ("Cannot open the X display :1", "Cannot
/// start: neither DISPLAY nor WAYLAND_DISPLAY is set"); on Windows the plugin and the
/// system's reason
void check_window_system();

}  // namespace calc::platform
