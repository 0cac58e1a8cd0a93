// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

namespace calc::settings::test {

namespace fs = std::filesystem;

/// A private temporary folder for one test, with a settings folder location inside it:
/// HOME points into it on Linux (restored afterwards), the program's folder lies in it on
/// Windows. The folder and everything in it are removed at the end.
class Sandbox {
  public:
    /// Makes the folder and points the settings location into it.
    Sandbox();
    /// Restores the environment and removes the folder.
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    /// The temporary folder.
    const fs::path& root() const { return root_; }
    /// The program's folder to hand to `settings_folder`.
    fs::path base_dir() const;
    /// Where the settings folder must be: <root>/.config/quorvane, or the program's folder.
    fs::path expected_folder() const;
    /// The settings file in the (created) settings folder.
    fs::path settings_file() const;

  private:
    fs::path root_;
    bool had_home_ = false;
    std::string saved_home_;
};

/// The exact bytes a new settings file must have on this system.
std::string expected_new_file();

/// The whole contents of a file; empty when it cannot be read.
std::string read_bytes(const fs::path& file);

/// Writes a file with exactly these bytes, replacing it.
void write_bytes(const fs::path& file, const std::string& bytes);

/// The names in a folder, sorted.
std::vector<std::string> folder_names(const fs::path& folder);

/// What is seen of an entry without following a link: its type, a link's target, a regular
/// file's bytes and modification time, a folder's names.
struct EntrySnapshot {
    fs::file_type type = fs::file_type::none;
    fs::path target;
    std::string bytes;
    fs::file_time_type modified{};
    std::vector<std::string> names;
    bool operator==(const EntrySnapshot&) const = default;
};

/// Takes the snapshot of the entry at `path`.
EntrySnapshot snapshot(const fs::path& path);

/// A row of the existing-entry table: something made at the settings file's path before
/// the start, and the width it must give.
struct ExistingRow {
    std::string name;
    std::function<void(const fs::path& file, const fs::path& root)> make;
    int width;
};

/// Starts with an entry already at the settings file's path.
class ExistingEntry : public testing::TestWithParam<ExistingRow> {
  protected:
    Sandbox sandbox;
};

/// What reading a file must give.
enum class ReadOutcome { Bytes, NotRegularFile, TooLarge, CannotOpen };

/// A row of the file reader's table: something made at a path, the size limit, and what
/// reading it must give (the bytes, when it is read).
struct ReaderRow {
    std::string name;
    std::function<void(const fs::path& file, const fs::path& root)> make;
    std::size_t limit;
    ReadOutcome outcome;
    std::string bytes;
};

/// Reads an entry made in a fresh sandbox.
class FileReader : public testing::TestWithParam<ReaderRow> {
  protected:
    Sandbox sandbox;
};

/// A row of the table of entries beside setup.ini: how the entry named like a temporary
/// file of an earlier version is made, setup.ini's bytes (nothing: no setup.ini), and the
/// width that a start gives.
struct BesideRow {
    std::string name;
    std::function<void(const fs::path& entry)> make;
    std::optional<std::string> file;
    int width;
};

/// Starts beside an entry that no start may touch.
class Beside : public testing::TestWithParam<BesideRow> {
  protected:
    Sandbox sandbox;
};

/// The row's name, for GoogleTest's parameter names.
template <typename Row>
std::string row_name(const testing::TestParamInfo<Row>& info) {
    return info.param.name;
}

/// Prints a table row by its name in GoogleTest's messages, rather than as raw bytes.
template <typename Row>
requires requires(const Row& row) { row.name; }
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

}  // namespace calc::settings::test
