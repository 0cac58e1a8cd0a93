// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
//
// Key-to-screen time of the calculator against a bare Qt window whose line edit
// makes the same text changes (bare_window --mirror).
//
//   latency_bench [--samples N] [--block N] [--app PATH]
//
// The driver starts its own Xvfb and both programs side by side, focuses one
// window at a time, sends a key through XTEST and waits for the XDAMAGE report
// of the repaint of the display area. One sample is the wall time from just
// before the key press is sent to the arrival of the first damage rectangle
// that spans the display line; what the key changes is set up beforehand with
// keys and clicks that are not timed, and the window is left to go quiet.
// Cases: a digit typed after "12", an operator ("+") after "12", Return after
// "12+34", and Return after "999 x!" (the 2,565-digit 999!). The programs take
// turns in blocks of samples, so a change in the machine's load falls on both;
// the report gives median and p90 for each and the ratio of the medians.

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/process.h"
#include "ui/buttons_config.h"

namespace calc {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr auto MAP_TIMEOUT = std::chrono::seconds(10);
constexpr auto REPAINT_TIMEOUT = std::chrono::seconds(2);
// A window counts as quiet after this long without any damage; a read-only line edit with
// the focus still repaints its (invisible) cursor twice a second, so it must stay short.
constexpr auto QUIET = milliseconds(50);
constexpr auto QUIET_CAP = std::chrono::seconds(3);
// Where the pointer rests, clear of both windows, so no hover repaint follows it.
constexpr int POINTER_REST_X = 1270;
constexpr int POINTER_REST_Y = 1010;
constexpr int WINDOW_GAP = 40;

/// One measured key: what is typed and clicked first (untimed), then the timed key.
struct Case {
    std::string_view name;
    std::vector<std::string_view> setup_keys;
    std::optional<std::string_view> setup_button;
    std::string_view key;
};

const std::array<Case, 4> CASES{{
    {"digit 7 after 12", {"Escape", "1", "2"}, std::nullopt, "7"},
    {"operator + after 12", {"Escape", "1", "2"}, std::nullopt, "KP_Add"},
    {"Return after 12+34", {"Escape", "1", "2", "KP_Add", "3", "4"}, std::nullopt, "Return"},
    {"Return after 999 x!", {"Escape", "9", "9", "9"}, identifier(Command::Factorial), "Return"},
}};

struct Options {
    int samples = 50;
    int block = 10;
    std::string app = CALC_APP_PATH;
};

struct Program {
    std::string name;
    std::vector<std::string> argv;
    pid_t pid = -1;
    Window window = 0;
    Damage damage = 0;
    XRectangle display{};  // the display line, in window coordinates
    int width = 0;
    int height = 0;
    // samples[case] in milliseconds
    std::vector<std::vector<double>> samples = std::vector<std::vector<double>>(CASES.size());
};

class Failure : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

double ms_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

class Driver {
  public:
    Driver(Display* x, int damage_event_base)
        : x(x), damage_notify(damage_event_base + XDamageNotify) {
        XSelectInput(x, DefaultRootWindow(x), SubstructureNotifyMask);
        move_pointer(DefaultRootWindow(x), POINTER_REST_X, POINTER_REST_Y);
    }

    /// Starts a program and waits for its window; places the window at left.
    void start(Program& program, const std::vector<std::string>& env, const fs::path& log,
               int left) {
        discard_events();
        program.pid = bench::spawn(program.argv, env, bench::Redirect{"/dev/null", log});
        if (program.pid < 0) throw Failure("cannot start " + program.argv[0]);
        program.window = wait_for_map(program.pid);
        if (program.window == 0) {
            throw Failure(program.name + " showed no window; its output:\n" +
                          bench::read_file(log));
        }
        XWindowAttributes attributes{};
        XGetWindowAttributes(x, program.window, &attributes);
        program.width = attributes.width;
        program.height = attributes.height;
        XMoveWindow(x, program.window, left, 0);
        program.damage = XDamageCreate(x, program.window, XDamageReportRawRectangles);
        XSync(x, False);
        wait_quiet(std::chrono::milliseconds(300));
    }

    /// Gives a program's window the keyboard focus and waits for its repaint to end.
    void focus(const Program& program) {
        XSetInputFocus(x, program.window, RevertToParent, CurrentTime);
        XSync(x, False);
        wait_quiet(QUIET);
    }

    /// Finds the display line: the largest rectangle repainted when a digit is typed into
    /// the empty display.
    void find_display(Program& program) {
        focus(program);
        tap("Escape");
        wait_quiet(QUIET);
        tap("8");
        XRectangle largest{};
        const auto until = Clock::now() + milliseconds(300);
        pump(until, [&](const XDamageNotifyEvent& event) {
            const XRectangle& area = event.area;
            if (event.drawable == program.window &&
                area.width * area.height > largest.width * largest.height) {
                largest = area;
            }
            return false;
        });
        if (largest.width == 0) throw Failure(program.name + " did not repaint after a key");
        program.display = largest;
    }

    /// One sample of a case; nullopt when the display was not repainted in time.
    std::optional<double> measure(const Program& program, const Case& c) {
        for (std::string_view key : c.setup_keys) tap(key);
        if (c.setup_button) {
            click(program, *c.setup_button);
            if (!wait_for_display(program)) {
                throw Failure("a click on " + std::string(*c.setup_button) + " did not reach " +
                              program.name);
            }
        }
        XFlush(x);
        wait_quiet(QUIET);
        discard_events();
        const KeyCode code = keycode(c.key);
        const Clock::time_point start = Clock::now();
        XTestFakeKeyEvent(x, code, True, CurrentTime);
        XFlush(x);
        const std::optional<Clock::time_point> shown = wait_for_display(program);
        XTestFakeKeyEvent(x, code, False, CurrentTime);
        XFlush(x);
        if (!shown) return std::nullopt;
        return ms_between(start, *shown);
    }

  private:
    // Reads events until the deadline or until on_damage returns true for a DamageNotify.
    template <typename OnDamage>
    bool pump(Clock::time_point deadline, OnDamage on_damage) {
        pollfd pfd{ConnectionNumber(x), POLLIN, 0};
        while (true) {
            while (XPending(x) > 0) {
                XEvent event;
                XNextEvent(x, &event);
                if (event.type == damage_notify &&
                    on_damage(reinterpret_cast<const XDamageNotifyEvent&>(event))) {
                    return true;
                }
            }
            const auto left = std::chrono::ceil<milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return false;
            poll(&pfd, 1, static_cast<int>(left));
        }
    }

    // Waits until no window has been damaged for QUIET, at most QUIET_CAP.
    void wait_quiet(Clock::duration quiet) {
        const Clock::time_point give_up = Clock::now() + QUIET_CAP;
        Clock::time_point quiet_until = Clock::now() + quiet;
        while (
            pump(std::min(quiet_until, give_up), [](const XDamageNotifyEvent&) { return true; })) {
            quiet_until = Clock::now() + quiet;
            if (quiet_until >= give_up) return;
        }
    }

    // The repaint of a text change covers the whole line; the cursor's blinking does not.
    std::optional<Clock::time_point> wait_for_display(const Program& program) {
        std::optional<Clock::time_point> at;
        const XRectangle& d = program.display;
        pump(Clock::now() + REPAINT_TIMEOUT, [&](const XDamageNotifyEvent& event) {
            const XRectangle& a = event.area;
            const bool overlaps = a.x < d.x + d.width && d.x < a.x + a.width &&
                                  a.y < d.y + d.height && d.y < a.y + a.height;
            if (event.drawable == program.window && overlaps && 2 * a.width >= d.width) {
                at = Clock::now();
                return true;
            }
            return false;
        });
        return at;
    }

    void discard_events() {
        XSync(x, False);
        XEvent event;
        while (XPending(x) > 0) XNextEvent(x, &event);
    }

    Window wait_for_map(pid_t pid) {
        const Clock::time_point deadline = Clock::now() + MAP_TIMEOUT;
        pollfd pfd{ConnectionNumber(x), POLLIN, 0};
        while (Clock::now() < deadline) {
            while (XPending(x) > 0) {
                XEvent event;
                XNextEvent(x, &event);
                if (event.type == MapNotify && !event.xmap.override_redirect)
                    return event.xmap.window;
            }
            if (waitpid(pid, nullptr, WNOHANG) == pid) return 0;
            poll(&pfd, 1, 20);
        }
        return 0;
    }

    KeyCode keycode(std::string_view name) {
        const KeySym keysym = XStringToKeysym(std::string(name).c_str());
        const KeyCode code = keysym == NoSymbol ? 0 : XKeysymToKeycode(x, keysym);
        // Only keys that type their symbol without a modifier are used.
        if (code == 0 || XkbKeycodeToKeysym(x, code, 0, 0) != keysym) {
            throw Failure("no unshifted key for " + std::string(name));
        }
        return code;
    }

    void tap(std::string_view name) {
        const KeyCode code = keycode(name);
        XTestFakeKeyEvent(x, code, True, CurrentTime);
        XTestFakeKeyEvent(x, code, False, CurrentTime);
        XFlush(x);
    }

    void move_pointer(Window relative_to, int wx, int wy) {
        int root_x = 0;
        int root_y = 0;
        Window child = 0;
        XTranslateCoordinates(x, relative_to, DefaultRootWindow(x), wx, wy, &root_x, &root_y,
                              &child);
        XTestFakeMotionEvent(x, -1, root_x, root_y, CurrentTime);
        XFlush(x);
    }

    // Clicks a button of the table. Its cell is estimated from the grid below the display
    // line; the buttons fill their cells, so the centre lies well inside the button.
    void click(const Program& program, std::string_view button) {
        const ButtonConfig* config = find_button(button);
        if (config == nullptr) throw Failure("no button " + std::string(button));
        const int top = program.display.y + program.display.height;
        const double cell_w = program.width / static_cast<double>(GRID_COLS);
        const double cell_h = (program.height - top) / static_cast<double>(GRID_ROWS);
        move_pointer(program.window, static_cast<int>(cell_w * (config->col + 0.5)),
                     top + static_cast<int>(cell_h * (config->row + 0.5)));
        XTestFakeButtonEvent(x, Button1, True, CurrentTime);
        XTestFakeButtonEvent(x, Button1, False, CurrentTime);
        move_pointer(DefaultRootWindow(x), POINTER_REST_X, POINTER_REST_Y);
    }

    Display* x;
    int damage_notify;
};

double quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    const double pos = q * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(pos);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (pos - static_cast<double>(below));
}

void print_report(const Program& app, const Program& bare, const Options& options) {
    // Other work on the machine stretches wall times; the load tells how much to trust them.
    std::istringstream load(bench::read_file("/proc/loadavg"));
    std::string load_1min;
    load >> load_1min;
    std::printf(
        "Key-to-screen under Xvfb, %d samples per case and program in blocks of %d "
        "(load average %s on %u CPUs)\n",
        options.samples, options.block, load_1min.c_str(), std::thread::hardware_concurrency());
    for (const Program* p : {&app, &bare}) {
        std::printf("  %s: window %dx%d, display line %ux%u at (%d,%d)\n", p->name.c_str(),
                    p->width, p->height, p->display.width, p->display.height, p->display.x,
                    p->display.y);
    }
    std::printf("%-22s %-24s %-24s %s\n", "key", "calculator ms: median p90",
                "bare_window ms: median p90", "ratio of medians");
    bool met = true;
    for (std::size_t i = 0; i < CASES.size(); ++i) {
        const double app_median = quantile(app.samples[i], 0.5);
        const double bare_median = quantile(bare.samples[i], 0.5);
        const double ratio = app_median / bare_median;
        met = met && ratio <= 1.5;
        std::printf("%-22s %12.2f %7.2f      %12.2f %7.2f        %5.2fx\n",
                    std::string(CASES[i].name).c_str(), app_median, quantile(app.samples[i], 0.9),
                    bare_median, quantile(bare.samples[i], 0.9), ratio);
    }
    std::printf("target: every median within 1.5x of the bare window's: %s\n",
                met ? "met" : "missed");
}

std::optional<Options> parse_options(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "--samples" && has_value) {
            options.samples = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--block" && has_value) {
            options.block = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--app" && has_value) {
            options.app = argv[++i];
        } else {
            return std::nullopt;
        }
    }
    return options;
}

// Samples every case of both programs: one unmeasured warm-up round, then the programs
// take turns, a block of samples per case at a time.
void run_cases(Driver& driver, std::array<Program*, 2> programs, const Options& options) {
    for (Program* program : programs) {
        driver.focus(*program);
        for (const Case& c : CASES) driver.measure(*program, c);
    }
    for (int done = 0; done < options.samples; done += options.block) {
        const int block = std::min(options.block, options.samples - done);
        for (Program* program : programs) {
            driver.focus(*program);
            for (std::size_t i = 0; i < CASES.size(); ++i) {
                for (int n = 0; n < block; ++n) {
                    const std::optional<double> sample = driver.measure(*program, CASES[i]);
                    if (!sample) {
                        throw Failure(program->name + " did not repaint its display after \"" +
                                      std::string(CASES[i].key) + "\"");
                    }
                    program->samples[i].push_back(*sample);
                }
            }
        }
    }
}

int run(const Options& options) {
    const bench::PrivateDir work("latency_bench");
    const fs::path& dir = work.path();
    fs::create_directories(dir / "runtime");
    fs::permissions(dir / "runtime", fs::perms::owner_all, fs::perm_options::replace);

    const bench::Xvfb xvfb(dir / "xvfb.log");
    Display* x = xvfb.display_name().empty() ? nullptr : XOpenDisplay(xvfb.display_name().c_str());
    if (x == nullptr) {
        std::fprintf(stderr, "latency_bench: cannot start Xvfb (package xvfb); its output:\n%s\n",
                     bench::read_file(dir / "xvfb.log").c_str());
        return 1;
    }
    int status = 1;
    Program app{"calculator", {options.app}};
    Program bare{"bare_window", {CALC_BARE_PATH, "--mirror", "--font", "Arial"}};
    try {
        int xtest_event_base = 0;
        int damage_event_base = 0;
        int error_base = 0;
        int major = 0;
        int minor = 0;
        if (!XTestQueryExtension(x, &xtest_event_base, &error_base, &major, &minor) ||
            !XDamageQueryExtension(x, &damage_event_base, &error_base)) {
            throw Failure("the X server lacks the XTEST or DAMAGE extension");
        }
        Driver driver(x, damage_event_base);
        int left = 0;
        for (Program* program : {&app, &bare}) {
            const fs::path home = dir / ("home-" + program->name);
            fs::create_directories(home);
            driver.start(*program,
                         bench::child_environment(xvfb.display_name(), home, dir / "runtime"),
                         dir / (program->name + ".log"), left);
            left += program->width + WINDOW_GAP;
            driver.find_display(*program);
        }
        run_cases(driver, {&app, &bare}, options);
        print_report(app, bare, options);
        status = 0;
    } catch (const Failure& failure) {
        std::fprintf(stderr, "latency_bench: %s\n", failure.what());
    }
    for (const Program* program : {&app, &bare}) {
        if (program->pid > 0) bench::kill_and_reap(program->pid);
    }
    XCloseDisplay(x);
    return status;
}

}  // namespace
}  // namespace calc

int main(int argc, char** argv) {
    const std::optional<calc::Options> options = calc::parse_options(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: latency_bench [--samples N] [--block N] [--app PATH]\n");
        return 2;
    }
    try {
        return calc::run(*options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "latency_bench: %s\n", error.what());
        return 1;
    }
}
