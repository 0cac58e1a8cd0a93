// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "bench/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>

// Starts, stops and reaps the child processes of the benchmarks and gives them a scratch directory
// and a controlled environment. Xvfb and SessionBus share one handshake: they spawn a server with
// the write end of a pipe as its descriptor 3, then read the first line it writes there, which
// names the display or the bus. Their destructors end the server, so the object must outlive its
// clients.
extern char** environ;

namespace calc::bench {

namespace fs = std::filesystem;

PrivateDir::PrivateDir(const std::string& prefix) {
    // mkdtemp overwrites the six X's in place, so it needs a writable string, which afterwards
    // holds the path of the new directory.
    std::string pattern = (fs::temp_directory_path() / (prefix + ".XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw fs::filesystem_error("mkdtemp", pattern,
                                   std::error_code(errno, std::generic_category()));
    }
    dir = pattern;
}

PrivateDir::~PrivateDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(dir, ec);
}

namespace {

// The pointers refer into the given strings, which must stay alive and unchanged while the array
// is in use. The closing null pointer marks the end for posix_spawnp.
std::vector<char*> c_strings(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

// Returns the child's pid, or -1 when it cannot be started; argv must hold at least the program
// name. The file actions run in the child in the order they are added.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const Redirect& io, int pass_fd) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, io.in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, io.out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Must follow the opening of stdout: stderr then shares that open file and its offset, so
    // neither stream overwrites the other.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // dup2 clears close-on-exec on the copy, so only this one descriptor is passed on.
    if (pass_fd >= 0) posix_spawn_file_actions_adddup2(&actions, pass_fd, 3);
    std::vector<std::string> args_copy = argv;
    std::vector<std::string> env_copy = env;
    std::vector<char*> args = c_strings(args_copy);
    std::vector<char*> envp = c_strings(env_copy);
    pid_t pid = -1;
    // A program name without a slash, such as "Xvfb", is looked up in PATH.
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Gives the exit code, or -1 when the child was ended by a signal or could not be waited for.
int wait_exit(pid_t pid) {
    int status = 0;
    pid_t waited = -1;
    do {
        waited = waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// wait4 reaps the child and reports its resource use in one call. The result is user plus system
// CPU time in milliseconds, so 1 s and 250,000 us count as 1250; it is 0 if the wait fails.
double kill_and_reap(pid_t pid) {
    kill(pid, SIGKILL);
    rusage usage{};
    if (wait4(pid, nullptr, 0, &usage) != pid) return 0;
    const auto ms = [](const timeval& tv) {
        return static_cast<double>(tv.tv_sec) * 1e3 + static_cast<double>(tv.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

std::vector<std::string> own_environment() {
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) env.emplace_back(*entry);
    return env;
}

std::vector<std::string> child_environment(const std::string& display, const fs::path& home,
                                           const fs::path& runtime_dir,
                                           const std::string& bus_address) {
    // DISPLAY, HOME and XDG_RUNTIME_DIR are set again below; the others stay unset, so the
    // caller's desktop settings do not reach the child.
    static constexpr auto DROPPED = std::to_array<std::string_view>(
        {"DISPLAY", "HOME", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR",
         "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_SESSION_TYPE",
         "QT_SCALE_FACTOR", "QT_STYLE_OVERRIDE"});
    std::vector<std::string> env;
    for (std::string& entry : own_environment()) {
        const std::string_view name = std::string_view(entry).substr(0, entry.find('='));
        // An inherited bus address is kept unless a new one is given, which avoids two entries of
        // the same name.
        const bool bus_given = !bus_address.empty() && name == "DBUS_SESSION_BUS_ADDRESS";
        if (!bus_given && std::find(DROPPED.begin(), DROPPED.end(), name) == DROPPED.end()) {
            env.push_back(std::move(entry));
        }
    }
    env.push_back("DISPLAY=" + display);
    env.push_back("HOME=" + home.string());
    env.push_back("XDG_RUNTIME_DIR=" + runtime_dir.string());
    if (!bus_address.empty()) env.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus_address);
    return env;
}

// A file that cannot be opened reads as an empty string.
std::string read_file(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

namespace {

// Reads the first line that a program writes on the pipe, waiting up to 10 s.
std::string first_line(int fd) {
    // The newline is not kept. End of file also stops the loop, so a child that exits without
    // writing gives an empty line.
    std::string line;
    pollfd pfd{fd, POLLIN, 0};
    char c = 0;
    while (poll(&pfd, 1, 10000) > 0 && read(fd, &c, 1) == 1 && c != '\n') line.push_back(c);
    return line;
}

void terminate(pid_t pid) {
    // The guard matters because kill with -1 would signal every process the user may signal.
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

}  // namespace

Xvfb::Xvfb(const fs::path& log) {
    int fds[2];
    // Close-on-exec keeps both pipe ends out of the child, apart from the copy that spawn makes as
    // descriptor 3.
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    const std::vector<std::string> argv{"Xvfb",         "-displayfd", "3",   "-screen", "0",
                                        "1280x1024x24", "-nolisten",  "tcp", "-noreset"};
    pid = spawn(argv, own_environment(), Redirect{"/dev/null", log}, fds[1]);
    // The parent's write end must be closed before reading, or the pipe would never report end of
    // file if the server died.
    close(fds[1]);
    const std::string number = pid > 0 ? first_line(fds[0]) : std::string();
    close(fds[0]);
    // A reply of "99" becomes ":99"; the name stays empty when the start failed, which is how
    // callers detect it.
    if (!number.empty()) name = ":" + number;
}

Xvfb::~Xvfb() { terminate(pid); }

SessionBus::SessionBus(const fs::path& log) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    // With --nofork the daemon keeps the spawned pid, so the destructor signals the right process.
    const std::vector<std::string> argv{"dbus-daemon", "--session", "--nofork", "--nopidfile",
                                        "--print-address=3"};
    pid = spawn(argv, own_environment(), Redirect{"/dev/null", log}, fds[1]);
    close(fds[1]);
    if (pid > 0) bus_address = first_line(fds[0]);
    close(fds[0]);
}

SessionBus::~SessionBus() { terminate(pid); }

}  // namespace calc::bench
