// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <sys/syscall.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include <fstream>
#include <optional>
#include <sstream>

#include "platform/descriptor_linux.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "tests/settings/file_system_shim.h"
#include "tests/settings/support.h"

namespace calc::settings::test {
namespace {

using platform::Descriptor;

// GoogleTest finds the row printer by the row types' namespace, this one.
using test::PrintTo;

INSTANTIATE_TEST_SUITE_P(
    Linux, ExistingEntry,
    testing::Values(ExistingRow{"DanglingLinkBeside",
                                [](const fs::path& file, const fs::path&) {
                                    fs::create_symlink(file.parent_path() / "elsewhere.ini", file);
                                },
                                400},
                    ExistingRow{"DanglingLinkIntoMissingFolder",
                                [](const fs::path& file, const fs::path& root) {
                                    fs::create_symlink(root / "missing" / "setup.ini", file);
                                },
                                400},
                    ExistingRow{"LinkToFile",
                                [](const fs::path& file, const fs::path& root) {
                                    write_bytes(root / "real.ini", "[Settings]\nwidth = 450\n");
                                    fs::create_symlink(root / "real.ini", file);
                                },
                                450},
                    // Opening a pipe with no writer for reading would wait for one forever.
                    ExistingRow{"Pipe",
                                [](const fs::path& file, const fs::path&) {
                                    ASSERT_EQ(0, ::mkfifo(file.c_str(), 0600));
                                },
                                400}),
    row_name<ExistingRow>);

// The entries that cannot be read as data, each refused at once: a pipe or a device never
// blocks the reader and never feeds it without end.
INSTANTIATE_TEST_SUITE_P(
    Linux, FileReader,
    testing::Values(
        ReaderRow{"Pipe",
                  [](const fs::path& file, const fs::path&) {
                      ASSERT_EQ(0, ::mkfifo(file.c_str(), 0600));
                  },
                  100, ReadOutcome::NotRegularFile, ""},
        ReaderRow{"LinkToDevZero",
                  [](const fs::path& file, const fs::path&) {
                      fs::create_symlink("/dev/zero", file);
                  },
                  100, ReadOutcome::NotRegularFile, ""},
        ReaderRow{"LinkToFolder",
                  [](const fs::path& file, const fs::path& root) {
                      fs::create_symlink(root, file);
                  },
                  100, ReadOutcome::NotRegularFile, ""},
        ReaderRow{"LinkToFile",
                  [](const fs::path& file, const fs::path& root) {
                      write_bytes(root / "real.bin", "real");
                      fs::create_symlink(root / "real.bin", file);
                  },
                  100, ReadOutcome::Bytes, "real"},
        // A sparse file costs nothing here (Wine writes every zero of one); its size
        // alone refuses it.
        // Sixteen times the limit: the test's own snapshot reads the whole file.
        ReaderRow{"SparseFarPastTheLimit",
                  [](const fs::path& file, const fs::path&) {
                      write_bytes(file, "x");
                      fs::resize_file(file, 64ull << 20);
                  },
                  4u << 20, ReadOutcome::TooLarge, ""},
        ReaderRow{"DanglingLink",
                  [](const fs::path& file, const fs::path& root) {
                      fs::create_symlink(root / "missing.bin", file);
                  },
                  100, ReadOutcome::CannotOpen, ""}),
    row_name<ReaderRow>);

// Forks a child that runs `body` and ends with the status it returns (or by a signal).
template <typename Body>
pid_t fork_child(Body body) {
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit no_core{0, 0};
        ::setrlimit(RLIMIT_CORE, &no_core);
        int status = 99;
        try {
            status = body();
        } catch (...) {
        }
        ::_exit(status);
    }
    return child;
}

class Creation : public testing::Test {
  protected:
    Sandbox sandbox;
};

// The first start makes the whole file and nothing else, and no creation ever replaces an
// entry.
TEST_F(Creation, CreatesWholeFileAndReplacesNothing) {
    const fs::path file = sandbox.settings_file();
    EXPECT_EQ(400, load_width(file, MIN_W, MAX_W));
    EXPECT_EQ(expected_new_file(), read_bytes(file));
    EXPECT_EQ(std::vector<std::string>{"setup.ini"}, folder_names(file.parent_path()));

    const fs::path other = file.parent_path() / "other.ini";
    const std::vector<std::function<void()>> entries{
        [&] { write_bytes(other, "[Settings]\nwidth = 450\n"); },
        [&] { fs::create_symlink(sandbox.root() / "missing.ini", other); },
        [&] { fs::create_directory(other); },
    };
    for (const auto& make : entries) {
        fs::remove(other);
        make();
        const EntrySnapshot before = snapshot(other);
        EXPECT_EQ(std::errc::file_exists, platform::create_file_exclusively(other, "x"));
        EXPECT_EQ(before, snapshot(other));
        EXPECT_EQ((std::vector<std::string>{"other.ini", "setup.ini"}),
                  folder_names(file.parent_path()));
    }
}

// A file size limit below the new file's length, with SIGXFSZ at its default action, which
// would end the process at the write: the start fails with the write's error instead,
// leaves nothing, and leaves the signal's action as it found it.
TEST_F(Creation, FileSizeLimitFailsTheStartAndLeavesNothing) {
    const fs::path file = sandbox.settings_file();
    const pid_t child = fork_child([&] {
        const rlimit small{10, 10};
        ::setrlimit(RLIMIT_FSIZE, &small);
        std::signal(SIGXFSZ, SIG_DFL);
        try {
            load_width(file, MIN_W, MAX_W);
        } catch (const StartupError&) {
            return std::signal(SIGXFSZ, SIG_DFL) == SIG_DFL ? 0 : 2;
        }
        return 1;
    });
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_TRUE(folder_names(file.parent_path()).empty());
}

// Another process holds a lock on the settings folder, and one on a file in it: a first
// start takes no lock, so it neither waits for them nor fails.
TEST_F(Creation, LocksHeldByOthersAreNoObstacle) {
    const fs::path file = sandbox.settings_file();
    const fs::path other = file.parent_path() / "other";
    write_bytes(other, "");
    const Descriptor folder(::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY));
    const Descriptor held(::open(other.c_str(), O_RDWR));
    struct flock whole {};
    whole.l_type = F_WRLCK;
    ASSERT_EQ(0, ::flock(folder.get(), LOCK_EX));
    ASSERT_EQ(0, ::fcntl(held.get(), F_OFD_SETLK, &whole));
    const pid_t child = fork_child([&] {
        ::alarm(10);  // a start that waits for the locks ends here
        return load_width(file, MIN_W, MAX_W) == 400 ? 0 : 1;
    });
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(expected_new_file(), read_bytes(file));
}

struct KilledRow {
    std::string name;
    Call call;
};

class KilledStart : public testing::TestWithParam<KilledRow> {
  protected:
    Sandbox sandbox;
};

// A start killed (SIGKILL) between the exclusive create and the write leaves an empty
// setup.ini. The next starts give the default width and keep the empty file as it is.
TEST_P(KilledStart, LeavesAnEmptyFile) {
    const fs::path file = sandbox.settings_file();
    const fs::path folder = file.parent_path();
    const pid_t child = fork_child([&] {
        signal_at(GetParam().call, 1, SIGKILL);
        load_width(file, MIN_W, MAX_W);
        return 0;
    });
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    const std::vector<std::string> only_file{"setup.ini"};
    EXPECT_EQ(only_file, folder_names(folder));
    EXPECT_EQ("", read_bytes(file));
    for (int start = 0; start < 2; ++start) {
        EXPECT_EQ(400, load_width(file, MIN_W, MAX_W));
        EXPECT_EQ("", read_bytes(file));
        EXPECT_EQ(only_file, folder_names(folder));
    }
}

INSTANTIATE_TEST_SUITE_P(Linux, KilledStart,
                         testing::Values(KilledRow{"Created", Call::CreateExclusive},
                                         KilledRow{"Writing", Call::Write}),
                         row_name<KilledRow>);

// A start whose write fails removes only the file it created: a file that another process
// put at the name meanwhile stays. The start is paused at its write, the name is given to
// another file, and the write then fails at a file size limit.
TEST_F(Creation, FailedWriteSparesAFilePutInItsPlace) {
    const fs::path file = sandbox.settings_file();
    const pid_t child = fork_child([&] {
        const rlimit small{10, 10};
        ::setrlimit(RLIMIT_FSIZE, &small);
        signal_at(Call::Write, 1, SIGSTOP);
        try {
            load_width(file, MIN_W, MAX_W);
        } catch (const StartupError&) {
            return 0;
        }
        return 1;
    });
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, WUNTRACED));
    ASSERT_TRUE(WIFSTOPPED(status)) << "status " << status;
    const fs::path other = file.parent_path() / "other.ini";
    write_bytes(other, "[Settings]\nwidth = 450\n");
    fs::rename(other, file);
    const EntrySnapshot before = snapshot(file);
    ::kill(child, SIGCONT);
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(before, snapshot(file));
    EXPECT_EQ(std::vector<std::string>{"setup.ini"}, folder_names(file.parent_path()));
}

// Whether process `pid` still waits in an open() (openat) system call.
bool waits_in_open(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    return static_cast<bool>(in >> number) && number == SYS_openat;
}

struct WaitingWriterRow {
    std::string name;
    std::function<void(const fs::path& pipe)> read;
};

class WaitingWriter : public testing::TestWithParam<WaitingWriterRow> {
  protected:
    Sandbox sandbox;
};

// A writer that waits in open() for a reader of a pipe goes on once a reader opens it, and
// whatever it writes is lost when that reader closes unread. Reading the program's files
// never opens a pipe, so the writer still waits.
TEST_P(WaitingWriter, IsNeverReleased) {
    const fs::path pipe = sandbox.settings_file();
    ASSERT_EQ(0, ::mkfifo(pipe.c_str(), 0600));
    const pid_t writer = fork_child([&] {
        const int fd = ::open(pipe.c_str(), O_WRONLY | O_CLOEXEC);
        return fd >= 0 ? 0 : 1;
    });
    bool waiting = false;
    for (int i = 0; i < 2000 && !waiting; ++i) {
        waiting = waits_in_open(writer);
        if (!waiting) ::usleep(5000);
    }
    ASSERT_TRUE(waiting);

    GetParam().read(pipe);
    EXPECT_TRUE(waits_in_open(writer));
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Linux, WaitingWriter,
    testing::Values(WaitingWriterRow{"FileReader",
                                     [](const fs::path& pipe) {
                                         std::string bytes;
                                         EXPECT_EQ(std::errc::invalid_argument,
                                                   platform::read_regular_file(pipe, 100, bytes));
                                     }},
                    WaitingWriterRow{"SettingsFile",
                                     [](const fs::path& pipe) {
                                         EXPECT_EQ(400, load_width(pipe, MIN_W, MAX_W));
                                     }}),
    row_name<WaitingWriterRow>);

TEST(SettingsLinux, DanglingLinkTargetStaysMissing) {
    const Sandbox sandbox;
    const fs::path file = sandbox.settings_file();
    const fs::path target = sandbox.root() / "missing" / "setup.ini";
    fs::create_symlink(target, file);
    EXPECT_EQ(400, load_width(file, MIN_W, MAX_W));
    EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
    EXPECT_FALSE(fs::exists(target.parent_path()));
}

struct HomeRow {
    std::string name;
    const char* value;  // nullptr: HOME unset
    bool from_account;  // else HOME itself
};

class HomeDirectory : public testing::TestWithParam<HomeRow> {
  protected:
    Sandbox sandbox;
};

// The settings folder lies in the home directory that HOME names, or else the account.
TEST_P(HomeDirectory, ComesFromHomeOrTheAccount) {
    if (GetParam().value != nullptr) {
        ::setenv("HOME", GetParam().value, 1);
    } else {
        ::unsetenv("HOME");
    }
    const passwd* account = ::getpwuid(::getuid());
    ASSERT_NE(nullptr, account);
    const fs::path expected = GetParam().from_account ? account->pw_dir : GetParam().value;
    EXPECT_EQ(expected / ".config" / "quorvane", platform::settings_folder({}));
}

INSTANTIATE_TEST_SUITE_P(Linux, HomeDirectory,
                         testing::Values(HomeRow{"Set", "/somewhere/else", false},
                                         HomeRow{"Empty", "", true},
                                         HomeRow{"Unset", nullptr, true},
                                         HomeRow{"Relative", "relative/home", true},
                                         HomeRow{"Dot", ".", true}),
                         row_name<HomeRow>);

struct BlockedRow {
    std::string name;
    std::string blocking_file;  // relative to the sandbox, where a folder must go
    std::string other_home;     // instead of the sandbox
};

class FolderBlocked : public testing::TestWithParam<BlockedRow> {
  protected:
    Sandbox sandbox;
};

TEST_P(FolderBlocked, FailsAtStart) {
    if (!GetParam().blocking_file.empty()) {
        const fs::path blocker = sandbox.root() / GetParam().blocking_file;
        fs::create_directories(blocker.parent_path());
        write_bytes(blocker, "not a folder");
    }
    if (!GetParam().other_home.empty()) ::setenv("HOME", GetParam().other_home.c_str(), 1);
    EXPECT_THROW(settings_folder({}), StartupError);
}

INSTANTIATE_TEST_SUITE_P(Linux, FolderBlocked,
                         testing::Values(BlockedRow{"ConfigIsFile", ".config", ""},
                                         BlockedRow{"HomeInProc", "", "/proc/calc-settings-test"}),
                         row_name<BlockedRow>);

TEST(SettingsLinux, FileInProcCannotBeCreated) {
    EXPECT_THROW(load_width("/proc/calc-settings-test.ini", MIN_W, MAX_W), StartupError);
}

TEST(SettingsLinux, FailedWriteLeavesNothing) {
    // A file size limit below the new file's length makes the write fail part-way.
    const Sandbox sandbox;
    const fs::path file = sandbox.settings_file();
    rlimit saved{};
    ASSERT_EQ(0, ::getrlimit(RLIMIT_FSIZE, &saved));
    rlimit small = saved;
    small.rlim_cur = 10;
    const auto saved_handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &small));
    bool thrown = false;
    try {
        load_width(file, MIN_W, MAX_W);
    } catch (const StartupError&) {
        thrown = true;
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, saved_handler);

    EXPECT_TRUE(thrown);
    EXPECT_TRUE(folder_names(file.parent_path()).empty());
}

// First starts racing for a missing file: each gives the default width, and the folder
// ends with the whole file alone, made by one of them.
TEST(Simultaneous, FirstStartsShareOneWholeFile) {
    constexpr int ROUNDS = 20;
    constexpr int STARTS = 6;
    for (int round = 0; round < ROUNDS; ++round) {
        const Sandbox sandbox;
        const fs::path file = sandbox.settings_file();
        int go[2];
        ASSERT_EQ(0, ::pipe(go));
        std::vector<pid_t> children;
        for (int i = 0; i < STARTS; ++i) {
            children.push_back(fork_child([&] {
                ::close(go[1]);
                char byte = 0;
                (void)!::read(go[0], &byte, 1);  // returns at the parent's close
                return load_width(file, MIN_W, MAX_W) == 400 ? 0 : 1;
            }));
            ASSERT_GE(children.back(), 0);
        }
        ::close(go[0]);
        ::close(go[1]);
        for (const pid_t child : children) {
            int status = 0;
            ASSERT_EQ(child, ::waitpid(child, &status, 0));
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
        EXPECT_EQ(expected_new_file(), read_bytes(file));
        EXPECT_EQ(std::vector<std::string>{"setup.ini"}, folder_names(file.parent_path()));
    }
}

}  // namespace
}  // namespace calc::settings::test
