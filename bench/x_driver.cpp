// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "bench/x_driver.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "bench/x_map.h"

namespace calc::bench {
namespace {

using std::chrono::milliseconds;

// Every repaint restarts the wait in wait_quiet, so a window that never stops repainting would
// hold it forever without this limit.
constexpr auto QUIET_CAP = std::chrono::seconds(3);
// The pointer rests in the screen's bottom-right corner, clear of every window, so that
// no hover effect repaints a button while keys are timed.
constexpr int POINTER_REST_MARGIN = 10;

// Xlib's own handler ends the process, which would leave the X server and the programs
// running; a request on a window that has gone is reported, and the wait for its repaint
// then fails instead.
int report_error(Display* display, XErrorEvent* error) {
    std::array<char, 256> text{};
    XGetErrorText(display, error->error_code, text.data(), static_cast<int>(text.size()));
    std::fprintf(stderr, "X error: %s (request %d)\n", text.data(), error->request_code);
    return 0;
}

}  // namespace

XDriver::XDriver(const std::string& display_name) {
    x = XOpenDisplay(display_name.c_str());
    if (x == nullptr) throw XFailure("cannot open display " + display_name);
    int xtest_event_base = 0;
    int event_base = 0;
    int error_base = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(x, &xtest_event_base, &error_base, &major, &minor) ||
        !XDamageQueryExtension(x, &event_base, &error_base)) {
        // A constructor that throws never gets its destructor run, so the connection has to be
        // closed here.
        XCloseDisplay(x);
        throw XFailure("the X server lacks the XTEST or DAMAGE extension");
    }
    // The server hands out extension event numbers at run time, so the type that pump compares
    // with is this base plus a fixed offset.
    damage_notify = event_base + XDamageNotify;
    XSetErrorHandler(report_error);
    XSelectInput(x, DefaultRootWindow(x), SubstructureNotifyMask);
    const Window root = DefaultRootWindow(x);
    move_pointer(root, DisplayWidth(x, DefaultScreen(x)) - POINTER_REST_MARGIN,
                 DisplayHeight(x, DefaultScreen(x)) - POINTER_REST_MARGIN);
}

XDriver::~XDriver() { XCloseDisplay(x); }

Window XDriver::wait_for_map(pid_t pid, bool& exited) {
    return bench::wait_for_map(x, pid, exited);
}

XRectangle XDriver::geometry(Window window) {
    XWindowAttributes attributes{};
    // The position is relative to the parent, which for a top-level window without a reparenting
    // window manager is the root.
    XGetWindowAttributes(x, window, &attributes);
    return {static_cast<short>(attributes.x), static_cast<short>(attributes.y),
            static_cast<unsigned short>(attributes.width),
            static_cast<unsigned short>(attributes.height)};
}

void XDriver::move(Window window, int left, int top) {
    XMoveWindow(x, window, left, top);
    XSync(x, False);
}

void XDriver::watch(Window window) {
    // Raw rectangles arrive for each drawing request without the damage having to be subtracted; a
    // non-empty report would come once and then stay silent until it was.
    XDamageCreate(x, window, XDamageReportRawRectangles);
    XSync(x, False);
}

void XDriver::focus(Window window) {
    // The server refuses focus for a window that is not viewable; the sync brings such an error to
    // report_error before this returns.
    XSetInputFocus(x, window, RevertToParent, CurrentTime);
    XSync(x, False);
}

KeyCode XDriver::keycode(std::string_view keysym) {
    const KeySym symbol = XStringToKeysym(std::string(keysym).c_str());
    const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(x, symbol);
    // The key code lookup also finds symbols that need Shift. On a US layout "plus" gives the key
    // whose unshifted symbol is "equal", so it is rejected here instead of typing the wrong
    // character.
    if (code == 0 || XkbKeycodeToKeysym(x, code, 0, 0) != symbol) {
        throw XFailure("no key types " + std::string(keysym) + " without a modifier");
    }
    return code;
}

void XDriver::press(std::string_view keysym) {
    // The last argument is a delay in milliseconds; CurrentTime is 0, so the event is played at
    // once.
    XTestFakeKeyEvent(x, keycode(keysym), True, CurrentTime);
    XFlush(x);
}

void XDriver::release(std::string_view keysym) {
    XTestFakeKeyEvent(x, keycode(keysym), False, CurrentTime);
    XFlush(x);
}

void XDriver::tap(std::string_view keysym) {
    press(keysym);
    release(keysym);
}

void XDriver::move_pointer(Window relative_to, int px, int py) {
    int root_x = 0;
    int root_y = 0;
    Window child = 0;
    // XTEST takes root coordinates: point (20, 30) in a window whose origin is at (100, 50)
    // becomes (120, 80).
    XTranslateCoordinates(x, relative_to, DefaultRootWindow(x), px, py, &root_x, &root_y, &child);
    XTestFakeMotionEvent(x, -1, root_x, root_y, CurrentTime);
    XFlush(x);
}

void XDriver::click(Window window, int px, int py) {
    move_pointer(window, px, py);
    // The server handles one client's requests in order, so the pointer is already over the target
    // here and leaves only after the release.
    XTestFakeButtonEvent(x, Button1, True, CurrentTime);
    XTestFakeButtonEvent(x, Button1, False, CurrentTime);
    move_pointer(DefaultRootWindow(x), DisplayWidth(x, DefaultScreen(x)) - POINTER_REST_MARGIN,
                 DisplayHeight(x, DefaultScreen(x)) - POINTER_REST_MARGIN);
}

bool XDriver::pump(Clock::time_point deadline,
                   const std::function<bool(Window, const XRectangle&)>& on_damage) {
    pollfd pfd{ConnectionNumber(x), POLLIN, 0};
    while (true) {
        // Xlib may already have moved events from the socket into its own queue, where poll cannot
        // see them, so the queue is emptied before each sleep.
        while (XPending(x) > 0) {
            XEvent event;
            XNextEvent(x, &event);
            // Other events read here are dropped for good, including MapNotify.
            if (event.type != damage_notify) continue;
            const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
            if (on_damage(damage.drawable, damage.area)) return true;
        }
        // Rounding up turns 0.4 ms left into a 1 ms poll; rounding down would give 0 and end the
        // wait early.
        const auto left = std::chrono::ceil<milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        poll(&pfd, 1, static_cast<int>(left));
    }
}

void XDriver::wait_quiet(Clock::duration quiet) {
    const Clock::time_point give_up = Clock::now() + QUIET_CAP;
    Clock::time_point quiet_until = Clock::now() + quiet;
    const auto any = [](Window, const XRectangle&) { return true; };
    // With quiet at 100 ms, a repaint at 40 ms moves the end to 140 ms; pump returning false means
    // that the silence lasted or the cap was reached.
    while (pump(std::min(quiet_until, give_up), any)) {
        quiet_until = Clock::now() + quiet;
        if (quiet_until >= give_up) return;
    }
}

std::optional<XDriver::Clock::time_point> XDriver::wait_for_damage(
    Window window, const std::function<bool(const XRectangle&)>& wanted, Clock::duration timeout) {
    std::optional<Clock::time_point> at;
    // A matching repaint still queued from before the call counts too, so callers that need a
    // fresh one must discard events first.
    pump(Clock::now() + timeout, [&](Window damaged, const XRectangle& area) {
        if (damaged != window || !wanted(area)) return false;
        at = Clock::now();
        return true;
    });
    return at;
}

std::vector<XRectangle> XDriver::collect_damage(Window window, Clock::duration span) {
    std::vector<XRectangle> areas;
    pump(Clock::now() + span, [&](Window damaged, const XRectangle& area) {
        if (damaged == window) areas.push_back(area);
        // Returning false even for a match keeps pump running for the whole span.
        return false;
    });
    return areas;
}

void XDriver::discard_events() {
    // The round trip queues the events caused by earlier requests, so the loop below drops them
    // too; a program's later repaints can still arrive.
    XSync(x, False);
    XEvent event;
    while (XPending(x) > 0) XNextEvent(x, &event);
}

}  // namespace calc::bench
