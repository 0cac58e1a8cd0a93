// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "settings/platform.h"
#include "settings/settings.h"
#include "tests/settings/support.h"

namespace calc::settings::test {
namespace {

// "setup.ini." then 16 lower-case hexadecimal digits then ".tmp".
bool is_random_temporary_name(const std::string& name) {
    const std::string prefix = "setup.ini.", suffix = ".tmp";
    // The prefix has 10 characters and the suffix 4, so the whole name must have exactly 30.
    // Checking this first keeps the subtraction in the suffix comparison from wrapping below zero
    // on a short name.
    if (name.size() != prefix.size() + 16 + suffix.size()) return false;
    if (name.compare(0, prefix.size(), prefix) != 0) return false;
    if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
    // The search starts at index 10 and must first stop at index 26, the dot of ".tmp", which is
    // not in the set. An upper-case or other foreign character among the 16 stops it earlier, so
    // the comparison fails.
    return name.find_first_not_of("0123456789abcdef", prefix.size()) == prefix.size() + 16;
}

// The test body for these rows is in settings_test.cpp. A width of 400 is the default, given when
// the entry yields no data; 450 can come only from contents that were really read.
INSTANTIATE_TEST_SUITE_P(
    Posix, ExistingEntry,
    testing::Values(ExistingRow{"DanglingLinkBeside",
                                [](const fs::path& file, const fs::path&) {
                                    // The target would lie in the settings folder itself, so a
                                    // file created through the link would show up in the folder
                                    // listing that the test compares.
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
                                    // A failed assertion here leaves only this lambda, not the
                                    // test that called it.
                                    ASSERT_EQ(0, ::mkfifo(file.c_str(), 0600));
                                },
                                400}),
    row_name<ExistingRow>);

// The entries that cannot be read as data, each refused at once: a pipe or a device never
// blocks the reader and never feeds it without end.
INSTANTIATE_TEST_SUITE_P(
    Posix, FileReader,
    testing::Values(
        ReaderRow{"Pipe",
                  [](const fs::path& file, const fs::path&) {
                      ASSERT_EQ(0, ::mkfifo(file.c_str(), 0600));
                  },
                  100, ReadOutcome::NotRegularFile, ""},
        ReaderRow{"LinkToDevZero",
                  [](const fs::path& file, const fs::path&) {
                      // Reading this device never reaches an end. The expected outcome shows that
                      // the type is judged at the link's target, since a link to a regular file is
                      // read further down.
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
                      // 64 MiB is 67,108,864 bytes against a limit of 4 MiB, or 4,194,304.
                      fs::resize_file(file, 64ull << 20);
                  },
                  4u << 20, ReadOutcome::TooLarge, ""},
        ReaderRow{"DanglingLink",
                  [](const fs::path& file, const fs::path& root) {
                      // For this outcome the test accepts any error except the two that mean "not
                      // a regular file" and "too large".
                      fs::create_symlink(root / "missing.bin", file);
                  },
                  100, ReadOutcome::CannotOpen, ""}),
    row_name<ReaderRow>);

INSTANTIATE_TEST_SUITE_P(
    Posix, Leftover,
    testing::Values(LeftoverRow{"LinkToFileElsewhere", "setup.ini.{id}.tmp", dead_process_id,
                                [](const fs::path& entry, const fs::path& file) {
                                    // The target goes one level above the settings folder, so the
                                    // link is the only entry this row adds to that folder.
                                    const fs::path target = file.parent_path().parent_path() /
                                                            "elsewhere.ini";
                                    write_bytes(target, "keep");
                                    fs::create_symlink(target, entry);
                                }},
                    LeftoverRow{"Pipe", "setup.ini.{id}.tmp", own_process_id,
                                [](const fs::path& entry, const fs::path&) {
                                    ASSERT_EQ(0, ::mkfifo(entry.c_str(), 0600));
                                }}),
    row_name<LeftoverRow>);

// One way of creating the file, with what it leaves when the process dies during the write: a
// single named temporary file if leaves_temporary is true, otherwise an empty folder.
struct KilledRow {
    std::string name;
    std::error_code (*create)(const fs::path&, std::string_view);
    bool leaves_temporary;
};

class KilledStart : public testing::TestWithParam<KilledRow> {
  protected:
    Sandbox sandbox;
};

// Whether the folder's file system makes unnamed files; without them the first way works
// as the second.
bool makes_unnamed_files(const fs::path& folder) {
    // O_TMPFILE needs the path of a folder and a mode that can write. The probe leaves nothing
    // behind, because a file that was never given a name is gone once its descriptor closes. Any
    // failure to open counts as no support.
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
    return fd >= 0;
}

// A start killed in the middle of writing: a file size limit below the new file's length
// sends SIGXFSZ, whose default action ends the process there. No setup.ini appears; the
// next start creates it whole and leaves whatever the killed one left.
TEST_P(KilledStart, LeavesNoPartFileAndHarmsNoLaterStart) {
    const fs::path file = sandbox.settings_file();
    const fs::path folder = file.parent_path();
    // Only the row that expects an empty folder depends on unnamed files. The named temporary row
    // runs on every file system.
    if (!GetParam().leaves_temporary && !makes_unnamed_files(folder)) {
        GTEST_SKIP() << folder << " is on a file system without unnamed files";
    }
    // The limits and the signal action are set in the child only, so its death leaves the test
    // process as it was. The child ends with _exit, which runs no destructors, so its copy of the
    // sandbox cleans up nothing that the parent still needs.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The default action of SIGXFSZ also dumps core; a limit of zero keeps a core file from
        // being written.
        const rlimit no_core{0, 0};
        ::setrlimit(RLIMIT_CORE, &no_core);
        // A write that crosses the limit is cut short at 10 bytes, and the next one, starting at
        // the limit, raises the signal. Hence the size of 10 expected of the temporary file below.
        const rlimit small{10, 10};
        ::setrlimit(RLIMIT_FSIZE, &small);
        // An ignored signal stays ignored across fork. The write would then return an error
        // instead of ending the process, and the child would exit normally.
        std::signal(SIGXFSZ, SIG_DFL);
        (void)GetParam().create(file, new_file_contents());
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    // Everything below describes what a killed start leaves, so the test stops here if the child
    // ended in any other way.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "status " << status;

    std::vector<std::string> left = folder_names(folder);
    EXPECT_FALSE(std::count(left.begin(), left.end(), "setup.ini"));
    if (GetParam().leaves_temporary) {
        ASSERT_EQ(1u, left.size());
        EXPECT_TRUE(is_random_temporary_name(left[0]))
            << left[0];
        EXPECT_EQ(10u, fs::file_size(folder / left[0]));
    } else {
        EXPECT_TRUE(left.empty());
    }
    // The snapshots are taken in the order of the names, so before[i] belongs to left[i].
    const std::vector<EntrySnapshot> before = [&] {
        std::vector<EntrySnapshot> seen;
        for (const std::string& name : left) seen.push_back(snapshot(folder / name));
        return seen;
    }();

    EXPECT_EQ(400, load_width(file, MIN_W, MAX_W));
    EXPECT_EQ(expected_new_file(), read_bytes(file));
    // This loop must run before "setup.ini" is added to the names, because that entry has no
    // snapshot and its index would lie past the end of the snapshots.
    for (std::size_t i = 0; i < left.size(); ++i) EXPECT_EQ(before[i], snapshot(folder / left[i]));
    left.push_back("setup.ini");
    // "setup.ini" is the beginning of the temporary file's name and so sorts ahead of it, although
    // it was appended last. The comparison relies on the listing being in ascending order.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, folder_names(folder));
}

INSTANTIATE_TEST_SUITE_P(
    Posix, KilledStart,
    testing::Values(KilledRow{"UnnamedFile", platform::create_whole_file, false},
                    KilledRow{"NamedTemporary", platform::create_through_temporary, true}),
    row_name<KilledRow>);

TEST(SettingsPosix, DanglingLinkTargetStaysMissing) {
    const Sandbox sandbox;
    const fs::path file = sandbox.settings_file();
    const fs::path target = sandbox.root() / "missing" / "setup.ini";
    fs::create_symlink(target, file);
    EXPECT_EQ(400, load_width(file, MIN_W, MAX_W));
    // symlink_status does not follow links, so even a dangling link at the target would count as
    // existing.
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

// HOME counts only when it holds an absolute path. Unset, empty and relative values, "." among
// them, fall back to the home directory in the account's entry.
TEST_P(HomeDirectory, ComesFromHomeOrTheAccount) {
    if (GetParam().value != nullptr) {
        ::setenv("HOME", GetParam().value, 1);
    } else {
        ::unsetenv("HOME");
    }
    // The entry returned is in storage that a later lookup may overwrite, so the expected path is
    // copied from it before home_directory() is called.
    const passwd* account = ::getpwuid(::getuid());
    ASSERT_NE(nullptr, account);
    // A row whose value is nullptr must have from_account set, or a path would be built from a
    // null pointer.
    const fs::path expected = GetParam().from_account ? account->pw_dir : GetParam().value;
    EXPECT_EQ(expected, home_directory());
}

INSTANTIATE_TEST_SUITE_P(Posix, HomeDirectory,
                         testing::Values(HomeRow{"Set", "/somewhere/else", false},
                                         HomeRow{"Empty", "", true},
                                         HomeRow{"Unset", nullptr, true},
                                         HomeRow{"Relative", "relative/home", true},
                                         HomeRow{"Dot", ".", true}),
                         row_name<HomeRow>);

// Each row fills one of the two strings; an empty one skips its step in the test.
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
        // No folder can be made at or below a path where a regular file stands.
        write_bytes(blocker, "not a folder");
    }
    // The proc file system refuses new folders even to root, so this row does not depend on the
    // user who runs the tests.
    if (!GetParam().other_home.empty()) ::setenv("HOME", GetParam().other_home.c_str(), 1);
    EXPECT_THROW(settings_folder({}), StartupError);
}

INSTANTIATE_TEST_SUITE_P(Posix, FolderBlocked,
                         testing::Values(BlockedRow{"ConfigIsFile", ".config", ""},
                                         BlockedRow{"HomeInProc", "", "/proc/calc-settings-test"}),
                         row_name<BlockedRow>);

TEST(SettingsPosix, FileInProcCannotBeCreated) {
    EXPECT_THROW(load_width("/proc/calc-settings-test.ini", MIN_W, MAX_W), StartupError);
}

TEST(SettingsPosix, FailedWriteLeavesNothing) {
    // A file size limit below the new file's length makes the write fail part-way.
    const Sandbox sandbox;
    const fs::path file = sandbox.settings_file();
    rlimit saved{};
    ASSERT_EQ(0, ::getrlimit(RLIMIT_FSIZE, &saved));
    rlimit small = saved;
    // Only the soft limit is lowered. Without privileges a lowered hard limit could not be raised
    // again, and this limit applies to the test process itself.
    small.rlim_cur = 10;
    // With the signal ignored, a write at the limit returns an error instead of ending the test
    // process. This has to be in place before the limit is.
    const auto saved_handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &small));
    // The result is kept and checked only after the limit is restored, since a failure message
    // written to a file would run into the same limit.
    bool thrown = false;
    try {
        load_width(file, MIN_W, MAX_W);
    } catch (const StartupError&) {
        thrown = true;
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // The old action comes back after the old limit, so no write can meet the small limit with the
    // signal active again.
    std::signal(SIGXFSZ, saved_handler);

    EXPECT_TRUE(thrown);
    EXPECT_TRUE(folder_names(file.parent_path()).empty());
}

// Starts racing for a missing file: each sees a whole file, exactly one creates it, and no
// temporary file is left.
TEST(SettingsPosix, ConcurrentStartsShareOneWholeFile) {
    constexpr int ROUNDS = 20;
    constexpr int STARTS = 6;
    for (int round = 0; round < ROUNDS; ++round) {
        // A new sandbox each round means that the file is missing again and the race is run
        // afresh.
        const Sandbox sandbox;
        const fs::path file = sandbox.settings_file();
        // The pipe is a starting gate. No byte is ever sent: the children block in read until
        // every write end is closed, then all see end of file at about the same time.
        int go[2];
        ASSERT_EQ(0, ::pipe(go));
        std::vector<pid_t> children;
        for (int i = 0; i < STARTS; ++i) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            // The child first closes its own copy of the write end; while that stayed open, its
            // read would never return.
            if (child == 0) {
                ::close(go[1]);
                char byte = 0;
                (void)!::read(go[0], &byte, 1);  // returns at the parent's close
                // If load_width throws, the width stays 0 and the child exits with 1. Catching
                // everything keeps an exception from unwinding into the child's copy of the test
                // runner.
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
            // The children may end in any order, because one that has ended keeps its status until
            // it is waited for.
            ASSERT_EQ(child, ::waitpid(child, &status, 0));
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
        EXPECT_EQ(expected_new_file(), read_bytes(file));
        EXPECT_EQ(std::vector<std::string>{"setup.ini"}, folder_names(file.parent_path()));
    }
}

}  // namespace
}  // namespace calc::settings::test
