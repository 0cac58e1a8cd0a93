// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
//
// Time to the first painted frame, processor time and resident memory of the
// calculator against a bare Qt window of the same shape.
//
//   startup_bench [--runs N] [--settle-ms MS] [--app PATH] [--variants]
//                 [--images DIR] [--extra NAME=PATH]...
//
// The driver starts its own Xvfb and session bus (every desktop session has
// one), watches the root window for new top-level windows, and for each run
// measures
//   - first frame: wall time from just before the program is spawned to the
//     X server's DAMAGE report of the first drawing into its window, the first
//     frame that the user sees;
//   - mapped: the same to the MapNotify of its window;
//   - CPU: processor time of all the program's threads from spawn until it
//     is killed after settling (so including its first paint and whatever it
//     does just after), which a shared, busy machine disturbs far less than
//     wall time;
//   - RSS: VmRSS of the program once it has settled after the map.
// The reference is `bare_window --images :/assets`: a plain Qt Widgets window
// of the calculator's size, a line edit and a flat push button for every row
// of the button table, each with the calculator's image, read by Qt from the
// resources built into the program and scaled once to the button's size, as
// its icon. Programs run alternately (one unmeasured warm-up each first), each
// with a private HOME that keeps its settings between runs, as a user's does;
// the report gives medians and each program's ratios to the reference's.
// --variants adds bare windows with text buttons and one piece of the
// calculator's work each (its images read from the files in --images DIR, a
// style sheet for flat buttons, the Arial font) to show what every piece
// costs; --extra adds any other program, such as another build of the
// calculator, to the same interleaved runs.

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/process.h"

namespace calc {
namespace {

namespace fs = std::filesystem;
using bench::child_environment;
using bench::kill_and_reap;
using bench::read_file;
using Clock = std::chrono::steady_clock;

struct Program {
    std::string name;
    std::vector<std::string> argv;
    fs::path home;
};

struct Sample {
    double frame_ms;
    double mapped_ms;
    double cpu_ms;
    double rss_mib;
};

// When a run's window was mapped and first drawn into.
struct Shown {
    Clock::time_point mapped;
    Clock::time_point painted;
};

struct Options {
    int runs = 20;
    int settle_ms = 200;
    std::string app = CALC_APP_PATH;
    std::string images = CALC_ASSETS_DIR;
    bool variants = false;
    std::vector<std::pair<std::string, std::string>> extras;
};

double ms_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double rss_mib_of(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
        }
    }
    return 0;
}

// Windows of other clients come and go (a program's unmapped helper windows, some of which
// take no DAMAGE); a request on one of them is no reason to stop.
int ignore_x_error(Display*, XErrorEvent*) { return 0; }

class Driver {
  public:
    Driver(Display* x, std::string display_name, std::string bus_address, fs::path work_dir,
           int settle_ms)
        : x(x),
          display_name(std::move(display_name)),
          bus_address(std::move(bus_address)),
          work_dir(std::move(work_dir)),
          settle_ms(settle_ms) {
        int error_base = 0;
        if (!XDamageQueryExtension(x, &damage_notify, &error_base)) {
            throw std::runtime_error("the X server lacks the DAMAGE extension");
        }
        damage_notify += XDamageNotify;
        XSetErrorHandler(ignore_x_error);
        XSelectInput(x, DefaultRootWindow(x), SubstructureNotifyMask);
        XSync(x, False);
    }

    /// One start of program; nullopt (with its output on stderr) when it
    /// ended or timed out before drawing into a window.
    std::optional<Sample> measure(const Program& program) {
        discard_pending_events();
        const fs::path log = work_dir / (program.name + ".log");
        std::vector<std::string> env = child_environment(display_name, program.home,
                                                         work_dir / "runtime", bus_address);

        const Clock::time_point start = Clock::now();
        const pid_t pid = bench::spawn(program.argv, env, bench::Redirect{"/dev/null", log});
        if (pid < 0) {
            std::fprintf(stderr, "startup_bench: cannot start %s\n", program.argv[0].c_str());
            return std::nullopt;
        }
        bool exited = false;
        const std::optional<Shown> shown = wait_for_frame(pid, exited);
        if (!shown) {
            if (!exited) {
                kill_and_reap(pid);
            }
            std::fprintf(stderr, "startup_bench: %s drew no window; its output:\n%s\n",
                         program.name.c_str(), read_file(log).c_str());
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(settle_ms));
        const double rss_mib = rss_mib_of(pid);
        const double cpu_ms = kill_and_reap(pid);
        return Sample{ms_between(start, shown->painted), ms_between(start, shown->mapped), cpu_ms,
                      rss_mib};
    }

  private:
    void discard_pending_events() {
        XSync(x, False);
        XEvent event;
        while (XPending(x) > 0) {
            XNextEvent(x, &event);
        }
    }

    // Waits up to 10 s for the program's top-level window to be mapped and drawn into. Each
    // new top-level window is watched from its creation, before the program can draw into
    // it; the socket is polled, so each event is seen as soon as the server sends it.
    std::optional<Shown> wait_for_frame(pid_t pid, bool& exited) {
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
        Window window = 0;
        Clock::time_point mapped;
        pollfd pfd{ConnectionNumber(x), POLLIN, 0};
        while (Clock::now() < deadline) {
            while (XPending(x) > 0) {
                XEvent event;
                XNextEvent(x, &event);
                const Clock::time_point now = Clock::now();
                if (event.type == CreateNotify && !event.xcreatewindow.override_redirect) {
                    XDamageCreate(x, event.xcreatewindow.window, XDamageReportNonEmpty);
                    XFlush(x);
                } else if (event.type == MapNotify && !event.xmap.override_redirect && window == 0) {
                    window = event.xmap.window;
                    mapped = now;
                } else if (event.type == damage_notify && window != 0 &&
                           reinterpret_cast<const XDamageNotifyEvent&>(event).drawable == window) {
                    return Shown{mapped, now};
                }
            }
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                exited = true;
                return std::nullopt;
            }
            poll(&pfd, 1, 20);
        }
        return std::nullopt;
    }

    Display* x;
    std::string display_name;
    std::string bus_address;
    fs::path work_dir;
    int settle_ms;
    int damage_notify = 0;
};

struct Summary {
    double median;
    double p25;
    double p75;
    double min;
    double max;
};

double quantile(const std::vector<double>& sorted, double q) {
    const double pos = q * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(pos);
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    const double frac = pos - static_cast<double>(below);
    return sorted[below] + (sorted[above] - sorted[below]) * frac;
}

Summary summarise(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return {quantile(values, 0.5), quantile(values, 0.25), quantile(values, 0.75), values.front(),
            values.back()};
}

template <typename Field>
Summary summarise(const std::vector<Sample>& samples, Field field) {
    std::vector<double> values;
    for (const Sample& sample : samples) {
        values.push_back(sample.*field);
    }
    return summarise(std::move(values));
}

void print_report(const std::vector<Program>& programs,
                  const std::vector<std::vector<Sample>>& samples, int runs) {
    // Other work on the machine stretches wall times; the load tells how much
    // to trust them.
    std::istringstream load(read_file("/proc/loadavg"));
    std::string load_1min;
    load >> load_1min;
    std::printf(
        "Start-up under Xvfb, %d interleaved runs per program after one warm-up "
        "(load average %s on %u CPUs)\n",
        runs, load_1min.c_str(), std::thread::hardware_concurrency());
    std::printf("%-16s %-35s %-14s %-22s %s\n", "program", "first frame ms: median [p25-p75] min-max",
                "mapped ms", "CPU ms: median [p25-p75]", "RSS MiB: median min-max");
    for (std::size_t i = 0; i < programs.size(); ++i) {
        const Summary frame = summarise(samples[i], &Sample::frame_ms);
        const Summary mapped = summarise(samples[i], &Sample::mapped_ms);
        const Summary cpu = summarise(samples[i], &Sample::cpu_ms);
        const Summary rss = summarise(samples[i], &Sample::rss_mib);
        std::printf(
            "%-16s %6.1f [%6.1f-%6.1f] %6.1f-%6.1f   %6.1f         %6.1f [%5.1f-%5.1f]   %5.1f "
            "%5.1f-%5.1f\n",
            programs[i].name.c_str(), frame.median, frame.p25, frame.p75, frame.min, frame.max,
            mapped.median, cpu.median, cpu.p25, cpu.p75, rss.median, rss.min, rss.max);
    }
    // The first program is the calculator and the second the reference.
    const auto ratio = [&](std::size_t program, double Sample::*field) {
        return summarise(samples[program], field).median / summarise(samples[1], field).median;
    };
    for (std::size_t i = 0; i < programs.size(); ++i) {
        if (i == 1) continue;
        std::printf("%s / %s: first frame %.2fx, mapped %.2fx, CPU %.2fx, RSS %.2fx\n",
                    programs[i].name.c_str(), programs[1].name.c_str(), ratio(i, &Sample::frame_ms),
                    ratio(i, &Sample::mapped_ms), ratio(i, &Sample::cpu_ms),
                    ratio(i, &Sample::rss_mib));
    }
    const double frame = ratio(0, &Sample::frame_ms);
    const double cpu = ratio(0, &Sample::cpu_ms);
    const double rss = ratio(0, &Sample::rss_mib);
    const auto met = [](bool yes) { return yes ? "met" : "missed"; };
    std::printf(
        "targets: first frame at most 1.00x the bare window: %s; CPU at most 1.00x: %s; "
        "RSS at most 1.05x: %s\n",
        met(frame <= 1.0), met(cpu <= 1.0), met(rss <= 1.05));
}

std::optional<Options> parse_options(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "--runs" && has_value) {
            options.runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--settle-ms" && has_value) {
            options.settle_ms = std::max(0, std::atoi(argv[++i]));
        } else if (arg == "--app" && has_value) {
            options.app = argv[++i];
        } else if (arg == "--images" && has_value) {
            options.images = argv[++i];
        } else if (arg == "--extra" && has_value && std::strchr(argv[i + 1], '=') != nullptr) {
            const std::string extra = argv[++i];
            const std::size_t split = extra.find('=');
            options.extras.emplace_back(extra.substr(0, split), extra.substr(split + 1));
        } else if (arg == "--variants") {
            options.variants = true;
        } else {
            return std::nullopt;
        }
    }
    return options;
}

std::vector<Program> programs_for(const Options& options, const fs::path& work_dir) {
    const std::string bare = CALC_BARE_PATH;
    std::vector<Program> programs{{"calculator", {options.app}, {}},
                                  {"bare_window", {bare, "--images", ":/assets"}, {}}};
    if (options.variants) {
        programs.push_back({"bare_text", {bare}, {}});
        programs.push_back({"bare+images", {bare, "--images", options.images}, {}});
        programs.push_back({"bare+sheet", {bare, "--stylesheet"}, {}});
        programs.push_back({"bare+Arial", {bare, "--font", "Arial"}, {}});
    }
    for (const auto& [name, path] : options.extras) {
        programs.push_back({name, {path}, {}});
    }
    for (Program& program : programs) {
        program.home = work_dir / ("home-" + program.name);
        fs::create_directories(program.home);
    }
    return programs;
}

int run(const Options& options) {
    const bench::PrivateDir work("startup_bench");
    const fs::path& work_dir = work.path();
    fs::create_directories(work_dir / "runtime");
    fs::permissions(work_dir / "runtime", fs::perms::owner_all, fs::perm_options::replace);

    const bench::Xvfb xvfb(work_dir / "xvfb.log");
    const bench::SessionBus bus(work_dir / "bus.log");
    if (bus.address().empty()) {
        std::fprintf(stderr, "startup_bench: cannot start a session bus (package dbus); its "
                     "output:\n%s\n", read_file(work_dir / "bus.log").c_str());
        return 1;
    }
    Display* display =
        xvfb.display_name().empty() ? nullptr : XOpenDisplay(xvfb.display_name().c_str());
    if (display == nullptr) {
        std::fprintf(stderr, "startup_bench: cannot start Xvfb (package xvfb); its output:\n%s\n",
                     read_file(work_dir / "xvfb.log").c_str());
        return 1;
    }
    const std::vector<Program> programs = programs_for(options, work_dir);
    std::vector<std::vector<Sample>> samples(programs.size());
    Driver driver(display, xvfb.display_name(), bus.address(), work_dir, options.settle_ms);
    bool failed = false;
    for (int run = 0; run <= options.runs && !failed; ++run) {
        for (std::size_t i = 0; i < programs.size() && !failed; ++i) {
            const std::optional<Sample> sample = driver.measure(programs[i]);
            failed = !sample;
            if (sample && run > 0) {
                samples[i].push_back(*sample);
            }
        }
    }
    if (!failed) {
        print_report(programs, samples, options.runs);
    }
    XCloseDisplay(display);
    return failed ? 1 : 0;
}

}  // namespace
}  // namespace calc

int main(int argc, char** argv) {
    const std::optional<calc::Options> options = calc::parse_options(argc, argv);
    if (!options) {
        std::fprintf(stderr,
                     "usage: startup_bench [--runs N] [--settle-ms MS] [--app PATH] [--variants] "
                     "[--images DIR] [--extra NAME=PATH]...\n");
        return 2;
    }
    try {
        return calc::run(*options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "startup_bench: %s\n", error.what());
        return 1;
    }
}
