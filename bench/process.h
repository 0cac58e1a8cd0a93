// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
//
// What the benchmarks that run other programs share: a private working folder, spawning
// without a shell, and a private X server.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace calc::bench {

/// A folder only this user can enter, created fresh under the system's temporary
/// directory with mkdtemp and removed with everything in it when the object goes.
class PrivateDir {
  public:
    /// Creates the folder.
    /// @param prefix the start of the folder's name, such as "latency_bench"
    /// @throws std::filesystem::filesystem_error when it cannot be created
    explicit PrivateDir(const std::string& prefix);
    PrivateDir(const PrivateDir&) = delete;
    PrivateDir& operator=(const PrivateDir&) = delete;
    /// Removes the folder and its contents; errors are ignored.
    ~PrivateDir();

    /// The folder's path.
    const std::filesystem::path& path() const { return dir; }

  private:
    std::filesystem::path dir;
};

/// Where a spawned program's standard streams go.
struct Redirect {
    /// Opened read-only as standard input.
    std::filesystem::path in = "/dev/null";
    /// Created or truncated as standard output; standard error goes to the same file.
    std::filesystem::path out = "/dev/null";
};

/// Starts a program with posix_spawnp: no shell, so no argument is ever interpreted.
/// @param argv the program (searched on PATH when it has no slash) and its arguments;
///             must not be empty
/// @param env the whole environment, "NAME=value" entries
/// @param io the files for the standard streams
/// @param pass_fd a descriptor the program receives as descriptor 3, or -1 for none;
///                every other descriptor marked close-on-exec stays closed
/// @return the process id, or -1 when it cannot be started
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const Redirect& io, int pass_fd = -1);

/// Waits for a process to end.
/// @param pid a child of this process
/// @return its exit status, or -1 when it was killed by a signal or cannot be waited for
int wait_exit(pid_t pid);

/// Kills a process with SIGKILL and reaps it.
/// @param pid a child of this process
/// @return the processor time (user and system, all threads) it used over its life, in
///         milliseconds; 0 when it cannot be reaped
double kill_and_reap(pid_t pid);

/// This process's environment.
std::vector<std::string> own_environment();

/// This process's environment without anything that would point a program at another
/// display, platform, style or configuration, plus DISPLAY, HOME and XDG_RUNTIME_DIR.
/// @param display the X display name, such as ":5"
/// @param home the program's home folder
/// @param runtime_dir its XDG runtime folder (mode 0700)
/// @param bus_address the session bus the program gets (DBUS_SESSION_BUS_ADDRESS); empty
///        leaves this process's own, if any
std::vector<std::string> child_environment(const std::string& display,
                                           const std::filesystem::path& home,
                                           const std::filesystem::path& runtime_dir,
                                           const std::string& bus_address = {});

/// The whole contents of a text file; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);

/// A private X server (Xvfb, 1280 x 1024 x 24) on a display number it picks itself
/// (-displayfd), listening on no TCP port; terminated when the object goes.
class Xvfb {
  public:
    /// Starts the server and waits up to 10 s for it to announce its display.
    /// @param log where the server's output goes
    explicit Xvfb(const std::filesystem::path& log);
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;
    /// Terminates the server and reaps it.
    ~Xvfb();

    /// The display name (":N"), empty when the server did not start.
    const std::string& display_name() const { return name; }

  private:
    pid_t pid = -1;
    std::string name;
};

/// A private D-Bus session bus (dbus-daemon --session), as every desktop session has one:
/// a program started without any bus would have libdbus start one of its own. Terminated
/// when the object goes.
class SessionBus {
  public:
    /// Starts the bus and waits up to 10 s for it to announce its address.
    /// @param log where the daemon's output goes
    explicit SessionBus(const std::filesystem::path& log);
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;
    /// Terminates the bus and reaps it.
    ~SessionBus();

    /// The bus's address, empty when it did not start.
    const std::string& address() const { return bus_address; }

  private:
    pid_t pid = -1;
    std::string bus_address;
};

}  // namespace calc::bench
