// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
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

#include "platform/platform.h"
#include "settings/settings.h"
#include "tests/settings/file_system_shim.h"
#include "tests/settings/support.h"

namespace calc::settings::test {
namespace {

// GoogleTest finds the row printer by the row types' namespace, this one.
using test::PrintTo;

std::vector<std::string> temporary_names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const std::string& name : folder_names(folder)) {
        if (platform::is_temporary_name(name, "setup.ini")) names.push_back(name);
    }
    return names;
}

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

INSTANTIATE_TEST_SUITE_P(
    Linux, Leftover,
    testing::Values(LeftoverRow{"LinkToFileElsewhere", "setup.ini.{id}.tmp", dead_process_id,
                                [](const fs::path& entry, const fs::path& file) {
                                    const fs::path target = file.parent_path().parent_path() /
                                                            "elsewhere.ini";
                                    write_bytes(target, "keep");
                                    fs::create_symlink(target, entry);
                                }},
                    LeftoverRow{"Pipe", "setup.ini.{id}.tmp", own_process_id,
                                [](const fs::path& entry, const fs::path&) {
                                    ASSERT_EQ(0, ::mkfifo(entry.c_str(), 0600));
                                }},
                    // Named as this version's temporary files, but no regular file: a
                    // clean-up never removes it, nor what it points to.
                    LeftoverRow{"LinkWithTemporaryName", "setup.ini.0123456789abcdef.tmp",
                                nullptr,
                                [](const fs::path& entry, const fs::path& file) {
                                    const fs::path target = file.parent_path().parent_path() /
                                                            "elsewhere.ini";
                                    write_bytes(target, "keep");
                                    fs::create_symlink(target, entry);
                                }},
                    LeftoverRow{"PipeWithTemporaryName", "setup.ini.0123456789abcdef.tmp",
                                nullptr,
                                [](const fs::path& entry, const fs::path&) {
                                    ASSERT_EQ(0, ::mkfifo(entry.c_str(), 0600));
                                }}),
    row_name<LeftoverRow>);

// Whether the folder's file system makes unnamed files; without them the native rows work
// as NoUnnamedFiles.
bool makes_unnamed_files(const fs::path& folder) {
    const int fd = ::openat(AT_FDCWD, folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
    return fd >= 0;
}

// Stands for another file system while it lives.
class Simulated {
  public:
    explicit Simulated(FileSystem kind) { simulate_file_system(kind); }
    ~Simulated() { simulate_file_system(FileSystem::Native); }
    Simulated(const Simulated&) = delete;
    Simulated& operator=(const Simulated&) = delete;
};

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

struct FileSystemRow {
    std::string name;
    FileSystem kind;
};

class OnFileSystem : public testing::TestWithParam<FileSystemRow> {
  protected:
    Sandbox sandbox;
};

const auto EVERY_FILE_SYSTEM =
    testing::Values(FileSystemRow{"Native", FileSystem::Native},
                    FileSystemRow{"NoUnnamedFiles", FileSystem::NoUnnamedFiles},
                    FileSystemRow{"NoHardLinks", FileSystem::NoHardLinks},
                    FileSystemRow{"NoLinksNoRenameFlags", FileSystem::NoLinksNoRenameFlags});

// The first start makes the whole file and nothing else, and no creation ever replaces an
// entry, on every kind of file system.
TEST_P(OnFileSystem, CreatesWholeFileAndReplacesNothing) {
    const Simulated simulated(GetParam().kind);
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
        EXPECT_EQ(std::errc::file_exists, platform::create_whole_file(other, "x"));
        EXPECT_EQ(before, snapshot(other));
        EXPECT_EQ((std::vector<std::string>{"other.ini", "setup.ini"}),
                  folder_names(file.parent_path()));
    }
}

// A file size limit below the new file's length, with SIGXFSZ at its default action, which
// would end the process at the write: the start fails with the write's error instead,
// leaves nothing, and leaves the signal's action as it found it.
TEST_P(OnFileSystem, FileSizeLimitFailsTheStartAndLeavesNothing) {
    const Simulated simulated(GetParam().kind);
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

INSTANTIATE_TEST_SUITE_P(Linux, OnFileSystem, EVERY_FILE_SYSTEM, row_name<FileSystemRow>);

// What a start killed at a call leaves in the folder.
enum class Left { Nothing, Temporary, TemporaryAndBeginning, TemporaryAndWholeFile };

struct KilledRow {
    std::string name;
    FileSystem kind;
    Call call;
    int count;
    Left left;
};

class KilledStart : public testing::TestWithParam<KilledRow> {
  protected:
    Sandbox sandbox;
};

// A start killed (SIGKILL) at each step of the creation: no setup.ini that is not whole
// survives the next start, which removes what the killed one left and ends with the whole
// file alone in the folder.
TEST_P(KilledStart, LeavesNothingThatOutlivesTheNextStart) {
    const KilledRow& row = GetParam();
    const Simulated simulated(row.kind);
    const fs::path file = sandbox.settings_file();
    const fs::path folder = file.parent_path();
    if (row.kind == FileSystem::Native && !makes_unnamed_files(folder)) {
        GTEST_SKIP() << folder << " is on a file system without unnamed files";
    }
    const pid_t child = fork_child([&] {
        signal_at(row.call, row.count, SIGKILL);
        load_width(file, MIN_W, MAX_W);
        return 0;
    });
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    const std::vector<std::string> temporaries = temporary_names(folder);
    const std::optional<std::string> found =
        fs::exists(fs::symlink_status(file)) ? std::optional(read_bytes(file)) : std::nullopt;
    switch (row.left) {
        case Left::Nothing:
            EXPECT_TRUE(folder_names(folder).empty());
            break;
        case Left::Temporary:
            EXPECT_EQ(1u, temporaries.size());
            EXPECT_EQ(std::nullopt, found);
            break;
        case Left::TemporaryAndBeginning:
            EXPECT_EQ(1u, temporaries.size());
            EXPECT_EQ(std::optional<std::string>(""), found);
            break;
        case Left::TemporaryAndWholeFile:
            EXPECT_EQ(1u, temporaries.size());
            EXPECT_EQ(std::optional(expected_new_file()), found);
            break;
    }

    EXPECT_EQ(400, load_width(file, MIN_W, MAX_W));
    EXPECT_EQ(expected_new_file(), read_bytes(file));
    EXPECT_EQ(std::vector<std::string>{"setup.ini"}, folder_names(folder));
}

INSTANTIATE_TEST_SUITE_P(
    Linux, KilledStart,
    testing::Values(
        KilledRow{"NativeWriting", FileSystem::Native, Call::Write, 1, Left::Nothing},
        KilledRow{"NativeLinking", FileSystem::Native, Call::Link, 1, Left::Nothing},
        KilledRow{"NoUnnamedFilesWriting", FileSystem::NoUnnamedFiles, Call::Write, 1,
                  Left::Temporary},
        KilledRow{"NoUnnamedFilesLinking", FileSystem::NoUnnamedFiles, Call::Link, 1,
                  Left::Temporary},
        KilledRow{"NoUnnamedFilesRemoving", FileSystem::NoUnnamedFiles, Call::Unlink, 1,
                  Left::TemporaryAndWholeFile},
        KilledRow{"NoHardLinksWriting", FileSystem::NoHardLinks, Call::Write, 1, Left::Temporary},
        KilledRow{"NoHardLinksRenaming", FileSystem::NoHardLinks, Call::Rename, 1,
                  Left::Temporary},
        KilledRow{"NoLinksNoRenameFlagsWriting", FileSystem::NoLinksNoRenameFlags, Call::Write,
                  1, Left::Temporary},
        // The copy into the claimed setup.ini, cut off before its first byte.
        KilledRow{"NoLinksNoRenameFlagsCopying", FileSystem::NoLinksNoRenameFlags, Call::Write,
                  2, Left::TemporaryAndBeginning},
        KilledRow{"NoLinksNoRenameFlagsRemoving", FileSystem::NoLinksNoRenameFlags, Call::Unlink,
                  1, Left::TemporaryAndWholeFile}),
    row_name<KilledRow>);

struct PausedRow {
    std::string name;
    Call call;
};

class PausedStart : public testing::TestWithParam<PausedRow> {
  protected:
    Sandbox sandbox;
};

// A start paused (SIGSTOP) in the middle of its creation, its temporary file made: another
// start leaves that file alone, also before it carries its lock, and makes setup.ini
// itself; the paused one, resumed, finds setup.ini there and takes its own file away.
TEST_P(PausedStart, KeepsItsTemporaryFile) {
    const Simulated simulated(FileSystem::NoUnnamedFiles);
    const fs::path file = sandbox.settings_file();
    const fs::path folder = file.parent_path();
    const pid_t child = fork_child([&] {
        signal_at(GetParam().call, 1, SIGSTOP);
        load_width(file, MIN_W, MAX_W);
        return read_bytes(file) == expected_new_file() ? 0 : 1;
    });
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, WUNTRACED));
    ASSERT_TRUE(WIFSTOPPED(status)) << "status " << status;
    const std::vector<std::string> temporaries = temporary_names(folder);
    ASSERT_EQ(1u, temporaries.size());
    const EntrySnapshot paused = snapshot(folder / temporaries[0]);

    EXPECT_EQ(400, load_width(file, MIN_W, MAX_W));
    EXPECT_EQ(expected_new_file(), read_bytes(file));
    EXPECT_EQ(paused, snapshot(folder / temporaries[0]));
    std::vector<std::string> both{"setup.ini", temporaries[0]};
    std::sort(both.begin(), both.end());
    EXPECT_EQ(both, folder_names(folder));

    ::kill(child, SIGCONT);
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(std::vector<std::string>{"setup.ini"}, folder_names(folder));
}

INSTANTIATE_TEST_SUITE_P(Linux, PausedStart,
                         testing::Values(
                             // Made, not yet locked: only the folder's lock guards it.
                             PausedRow{"BeforeItsLock", Call::CreateExclusive},
                             PausedRow{"Writing", Call::Write}),
                         row_name<PausedRow>);

INSTANTIATE_TEST_SUITE_P(
    Linux, LeftBehind,
    testing::Values(
        // The copy into a claimed setup.ini, cut off: the next start completes it.
        LeftBehindRow{"WholeBesideEmptyFile", expected_new_file(), "", expected_new_file(), 400},
        // Read as it is, this would give width 4, clamped to 300.
        LeftBehindRow{"WholeBesideBeginning", expected_new_file(), "[Settings]\nwidth = 4",
                      expected_new_file(), 400},
        // Only a copy of the new file's bytes is completed.
        LeftBehindRow{"OtherBesideEmptyFile", "[Settings]\nwidth = 450\n", "", "", 400}),
    row_name<LeftBehindRow>);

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

// Starts racing for a missing file: each sees a whole file, exactly one creates it, and no
// temporary file is left.
TEST(SettingsLinux, ConcurrentStartsShareOneWholeFile) {
    constexpr int ROUNDS = 20;
    constexpr int STARTS = 6;
    for (int round = 0; round < ROUNDS; ++round) {
        const Sandbox sandbox;
        const fs::path file = sandbox.settings_file();
        int go[2];
        ASSERT_EQ(0, ::pipe(go));
        std::vector<pid_t> children;
        for (int i = 0; i < STARTS; ++i) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::close(go[1]);
                char byte = 0;
                (void)!::read(go[0], &byte, 1);  // returns at the parent's close
                int width = 0;
                try {
                    width = load_width(file, MIN_W, MAX_W);
                } catch (...) {
                }
                ::_exit(width == 400 && read_bytes(file) == expected_new_file() ? 0 : 1);
            }
            children.push_back(child);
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
