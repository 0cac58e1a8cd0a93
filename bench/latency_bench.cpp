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
// Cases: a digit typed after "12", an operator ("+") after "12", Return (the
// keyboard's "=") after "12+34", and Return after "999 x!" (the 2,565-digit
// 999!). The programs take
// turns in blocks of samples, so a change in the machine's load falls on both;
// the report gives median and p90 for each, and the ratio of the medians beside
// its target: at most 1 for every key, at most 0.6 for 999!.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/process.h"
#include "bench/x_driver.h"
#include "ui/window/buttons_config.h"

namespace calc {
namespace {

namespace fs = std::filesystem;
using bench::XDriver;
using bench::XFailure;
using Clock = XDriver::Clock;
using std::chrono::milliseconds;

constexpr auto REPAINT_TIMEOUT = std::chrono::seconds(2);
// A window counts as quiet after this long without a repaint; a line edit with the focus
// repaints its cursor twice a second, read-only or not, so it must stay well below 500 ms.
constexpr auto QUIET = milliseconds(50);
constexpr auto FIRST_PAINT_QUIET = milliseconds(300);
constexpr int WINDOW_GAP = 40;

/// One measured key: what is typed and clicked first (untimed), then the timed key, and the
/// largest ratio of the calculator's median to the bare window's that meets the target.
struct Case {
    std::string_view name;
    std::vector<std::string_view> setup_keys;
    std::optional<std::string_view> setup_button;
    std::string_view key;
    double target_ratio;
};

// The display lays out and draws only the part of its text that shows, so no key may cost
// more than in the bare window's line edit, which lays out the whole text, and the
// 2,565 digits of 999! must cost much less.
const auto CASES = std::to_array<Case>({
    {"digit 7 after 12", {"Escape", "1", "2"}, std::nullopt, "7", 1.0},
    {"operator + after 12", {"Escape", "1", "2"}, std::nullopt, "KP_Add", 1.0},
    {"Return after 12+34", {"Escape", "1", "2", "KP_Add", "3", "4"}, std::nullopt, "Return", 1.0},
    {"Return after 999 x!",
     {"Escape", "9", "9", "9"},
     identifier(Operator::Factorial),
     "Return",
     0.6},
});

struct Options {
    int samples = 50;
    int block = 5;
    std::string app = CALC_APP_PATH;
};

struct Program {
    std::string name;
    std::vector<std::string> argv;
    pid_t pid = -1;
    Window window = 0;
    XRectangle frame{};
    XRectangle display{};  // the display line, in window coordinates
    // samples[case] in milliseconds
    std::vector<std::vector<double>> samples = std::vector<std::vector<double>>(CASES.size());
};

double ms_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Starts a program, waits for its window and places the window at `left`.
void start(XDriver& x, Program& program, const std::vector<std::string>& env, const fs::path& log,
           int left) {
    x.discard_events();
    program.pid = bench::spawn(program.argv, env, bench::Redirect{"/dev/null", log});
    if (program.pid < 0) throw XFailure("cannot start " + program.argv[0]);
    bool exited = false;
    program.window = x.wait_for_map(program.pid, exited);
    if (exited) program.pid = -1;
    if (program.window == 0) {
        throw XFailure(program.name + " showed no window; its output:\n" + bench::read_file(log));
    }
    program.frame = x.geometry(program.window);
    x.move(program.window, left, 0);
    x.watch(program.window);
    x.wait_quiet(FIRST_PAINT_QUIET);
}

void focus(XDriver& x, const Program& program) {
    x.focus(program.window);
    x.wait_quiet(QUIET);
}

// The display line is the largest rectangle repainted when a digit is typed into the
// empty display.
void find_display(XDriver& x, Program& program) {
    focus(x, program);
    x.tap("Escape");
    x.wait_quiet(QUIET);
    x.tap("8");
    XRectangle largest{};
    for (const XRectangle& area : x.collect_damage(program.window, milliseconds(300))) {
        if (area.width * area.height > largest.width * largest.height) largest = area;
    }
    if (largest.width == 0) throw XFailure(program.name + " did not repaint after a key");
    program.display = largest;
}

// A text change repaints the whole display line; the blinking cursor only a sliver of it.
std::optional<Clock::time_point> wait_for_display(XDriver& x, const Program& program) {
    const XRectangle& d = program.display;
    return x.wait_for_damage(
        program.window,
        [&d](const XRectangle& a) {
            const bool overlaps = a.x < d.x + d.width && d.x < a.x + a.width &&
                                  a.y < d.y + d.height && d.y < a.y + a.height;
            return overlaps && 2 * a.width >= d.width;
        },
        REPAINT_TIMEOUT);
}

// Clicks a button of the table. Its cell is estimated from the grid below the display
// line; the buttons fill their cells, so the cell's centre lies well inside the button.
void click(XDriver& x, const Program& program, std::string_view button) {
    const ButtonConfig* config = find_button(button);
    if (config == nullptr) throw XFailure("no button " + std::string(button));
    const int top = program.display.y + program.display.height;
    const double cell_w = program.frame.width / static_cast<double>(GRID_COLS);
    const double cell_h = (program.frame.height - top) / static_cast<double>(GRID_ROWS);
    x.click(program.window, static_cast<int>(cell_w * (config->col + 0.5)),
            top + static_cast<int>(cell_h * (config->row + 0.5)));
    if (!wait_for_display(x, program)) {
        throw XFailure("a click on " + std::string(button) + " did not reach " + program.name);
    }
}

// One sample: the case's set-up, quiet, then the time from the key press to the repaint.
double measure(XDriver& x, const Program& program, const Case& c) {
    for (std::string_view key : c.setup_keys) x.tap(key);
    if (c.setup_button) click(x, program, *c.setup_button);
    x.wait_quiet(QUIET);
    x.discard_events();
    const Clock::time_point start = Clock::now();
    x.press(c.key);
    const std::optional<Clock::time_point> shown = wait_for_display(x, program);
    x.release(c.key);
    if (!shown) {
        throw XFailure(program.name + " did not repaint its display after " + std::string(c.key));
    }
    return ms_between(start, *shown);
}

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
        std::printf("  %s: window %ux%u, display line %ux%u at (%d,%d)\n", p->name.c_str(),
                    p->frame.width, p->frame.height, p->display.width, p->display.height,
                    p->display.x, p->display.y);
    }
    std::printf("%-22s %-24s %-24s %s\n", "key", "calculator ms: median p90",
                "bare_window ms: median p90", "ratio of medians (target)");
    bool met = true;
    for (std::size_t i = 0; i < CASES.size(); ++i) {
        const double app_median = quantile(app.samples[i], 0.5);
        const double bare_median = quantile(bare.samples[i], 0.5);
        const double ratio = app_median / bare_median;
        met = met && ratio <= CASES[i].target_ratio;
        std::printf("%-22s %12.2f %7.2f      %12.2f %7.2f        %5.2fx (%.2fx)\n",
                    std::string(CASES[i].name).c_str(), app_median, quantile(app.samples[i], 0.9),
                    bare_median, quantile(bare.samples[i], 0.9), ratio, CASES[i].target_ratio);
    }
    std::printf("target: every median at most its target ratio of the bare window's: %s\n",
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
// take turns, a block of samples per case at a time, so a change in the machine's load
// falls on both.
void run_cases(XDriver& x, std::initializer_list<Program*> programs, const Options& options) {
    for (Program* program : programs) {
        focus(x, *program);
        for (const Case& c : CASES) measure(x, *program, c);
    }
    for (int done = 0; done < options.samples; done += options.block) {
        const int block = std::min(options.block, options.samples - done);
        for (Program* program : programs) {
            focus(x, *program);
            for (std::size_t i = 0; i < CASES.size(); ++i) {
                for (int n = 0; n < block; ++n) {
                    program->samples[i].push_back(measure(x, *program, CASES[i]));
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
    if (xvfb.display_name().empty()) {
        std::fprintf(stderr, "latency_bench: cannot start Xvfb (package xvfb); its output:\n%s\n",
                     bench::read_file(dir / "xvfb.log").c_str());
        return 1;
    }
    int status = 1;
    Program app{"calculator", {options.app}};
    Program bare{"bare_window", {CALC_BARE_PATH, "--mirror", "--font", "Arial"}};
    try {
        XDriver x(xvfb.display_name());
        int left = 0;
        for (Program* program : {&app, &bare}) {
            const fs::path home = dir / ("home-" + program->name);
            fs::create_directories(home);
            start(x, *program, bench::child_environment(xvfb.display_name(), home, dir / "runtime"),
                  dir / (program->name + ".log"), left);
            left += program->frame.width + WINDOW_GAP;
            find_display(x, *program);
        }
        run_cases(x, {&app, &bare}, options);
        print_report(app, bare, options);
        status = 0;
    } catch (const XFailure& failure) {
        std::fprintf(stderr, "latency_bench: %s\n", failure.what());
    }
    for (const Program* program : {&app, &bare}) {
        if (program->pid > 0) bench::kill_and_reap(program->pid);
    }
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
