// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/platform.h"
#include "tests/settings/support.h"

namespace calc::settings::test {
namespace {

// The one check for an entry that exists: it gives `expected` and is only read, never
// written or touched, and nothing is left beside it.
void expect_width_untouched(const fs::path& file, int expected) {
    const EntrySnapshot before = snapshot(file);
    const std::vector<std::string> names = folder_names(file.parent_path());
    EXPECT_EQ(expected, load_width(file, MIN_W, MAX_W));
    EXPECT_EQ(before, snapshot(file));
    EXPECT_EQ(names, folder_names(file.parent_path()));
}

enum class Made { Nothing, Parent, Folder };

struct FirstStartRow {
    std::string name;
    Made made;  // what exists before the first start
};

class FirstStart : public testing::TestWithParam<FirstStartRow> {
  protected:
    Sandbox sandbox;
};

TEST_P(FirstStart, CreatesFolderAndWholeFile) {
    const fs::path expected = sandbox.expected_folder();
    if (GetParam().made == Made::Folder) fs::create_directories(expected);
    if (GetParam().made == Made::Parent) fs::create_directories(expected.parent_path());

    const fs::path folder = settings_folder(sandbox.base_dir());
    EXPECT_EQ(expected, folder);
    ASSERT_TRUE(fs::is_directory(folder));
    const fs::path file = folder / "setup.ini";
    EXPECT_EQ(400, load_width(file, MIN_W, MAX_W));
    EXPECT_EQ(expected_new_file(), read_bytes(file));
    EXPECT_EQ(std::vector<std::string>{"setup.ini"}, folder_names(folder));

    // The second start reads the same file and changes nothing.
    EXPECT_EQ(folder, settings_folder(sandbox.base_dir()));
    expect_width_untouched(file, 400);
}

INSTANTIATE_TEST_SUITE_P(Settings, FirstStart,
                         testing::Values(FirstStartRow{"NothingThere", Made::Nothing},
                                         FirstStartRow{"ParentExists", Made::Parent},
                                         FirstStartRow{"FolderExists", Made::Folder}),
                         row_name<FirstStartRow>);

struct FormRow {
    std::string name;
    std::string contents;
    int width;
};

// As many distinct keys as fit in the largest file that is read, then the width: the most
// lines a reader has to tell apart.
std::string most_keys_that_fit() {
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyz0123456789_-.!?";
    const std::string last = "width = 450\n";
    std::string text = "[Settings]\n";
    for (std::size_t length = 2;; ++length) {
        std::vector<std::size_t> digits(length, 0);
        for (;;) {
            std::string line;
            for (const std::size_t d : digits) line += alphabet[d];
            line += "=\n";
            if (text.size() + line.size() + last.size() > MAX_FILE_BYTES) return text + last;
            text += line;
            std::size_t i = length;
            while (i > 0 && ++digits[i - 1] == alphabet.size()) digits[--i] = 0;
            if (i == 0) break;
        }
    }
}

class FileForm : public testing::TestWithParam<FormRow> {
  protected:
    Sandbox sandbox;
};

TEST_P(FileForm, GivesWidth) {
    const fs::path file = sandbox.settings_file();
    write_bytes(file, GetParam().contents);
    expect_width_untouched(file, GetParam().width);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, FileForm,
    testing::Values(
        FormRow{"AsWrittenHere", expected_new_file(), 400}, FormRow{"EmptyFile", "", 400},
        FormRow{"UpperCaseKey", "[Settings]\nWIDTH=450", 450},
        FormRow{"Colon", "[Settings]\nwidth: 450", 450},
        FormRow{"LineEndsLf", "[Settings]\nwidth = 450\n\n", 450},
        FormRow{"LineEndsCrLf", "[Settings]\r\nwidth = 450\r\n\r\n", 450},
        FormRow{"LineEndsCr", "[Settings]\rwidth = 450\r\r", 450},
        FormRow{"WhiteSpaceAround", "  [Settings]  \n\twidth\t:\t450\t\n", 450},
        FormRow{"BlankLines", "\n \t\n[Settings]\n\n  \nwidth = 450\n\n", 450},
        FormRow{"CommentsEverywhere", "# a\n; b\n[Settings]\n  # c\n\t; d\nwidth = 450\n; e", 450},
        FormRow{"CommentedKey", "[Settings]\n# width = 500\nwidth = 450", 450},
        FormRow{"Utf8Comment", "# caf\xC3\xA9 \xE2\x9C\x93\n[Settings]\nwidth=450", 450},
        FormRow{"TextAfterHeader", "[Settings] ; main\nwidth = 450", 450},
        FormRow{"LowerCaseSection", "[settings]\nwidth = 450", 400},
        FormRow{"BlanksInsideBrackets", "[ Settings ]\nwidth = 450", 400},
        // The name runs to the last "]", so this section is "Settings]".
        FormRow{"TwoClosingBrackets", "[Settings]]\nwidth = 450", 400},
        FormRow{"NoWidthKey", "[Settings]\nheight = 450", 400},
        FormRow{"WidthElsewhereOnly", "[Other]\nwidth = 450", 400},
        FormRow{"SectionsAround",
                "[Other]\nwidth = 500\n[Settings]\nwidth = 450\n[More]\nwidth = 600", 450},
        FormRow{"SectionsDifferInCase", "[settings]\nwidth = 500\n[Settings]\nwidth = 450", 450},
        // No continuation lines: the indented line is a key line of its own.
        FormRow{"IndentedKeyLine", "[Settings]\nname = a\n  width = 450", 450},
        // Some 13,000 keys, each one checked against all before it.
        FormRow{"MostKeysThatFit", most_keys_that_fit(), 450},

        // Each rejected file would give 450 if it were read.
        FormRow{"ByteOrderMark", "\xEF\xBB\xBF[Settings]\nwidth = 450", 400},
        FormRow{"TextBeforeHeader", "junk\n[Settings]\nwidth = 450", 400},
        FormRow{"KeyBeforeHeader", "a = 1\n[Settings]\nwidth = 450", 400},
        FormRow{"NoDelimiter", "[Settings]\nwidth = 450\nheight 500", 400},
        FormRow{"EmptyKey", "[Settings]\nwidth = 450\n= 500", 400},
        FormRow{"EmptyBrackets", "[Settings]\nwidth = 450\n[]", 400},
        FormRow{"IndentedPlainText", "[Settings]\nwidth = 450\n  wide", 400},
        FormRow{"SectionTwice", "[Settings]\nwidth = 450\n[Other]\n[Settings]\nheight = 1", 400},
        FormRow{"KeyTwiceInOtherCase", "[Settings]\nwidth = 450\nWidth = 450", 400},
        // The key ends at the first delimiter of either kind, so both lines repeat "width".
        FormRow{"FirstDelimiterEquals", "[Settings]\nwidth = 450\nwidth = a:b", 400},
        FormRow{"FirstDelimiterColon", "[Settings]\nwidth = 450\nwidth : a=b", 400},
        FormRow{"InvalidByte", "[Settings]\nwidth = 450\n# \xFF", 400},
        FormRow{"OverlongForm", "# \xC0\xAF\n[Settings]\nwidth = 450", 400},
        FormRow{"EncodedSurrogate", "# \xED\xA0\x80\n[Settings]\nwidth = 450", 400},
        FormRow{"BeyondU10FFFF", "# \xF4\x90\x80\x80\n[Settings]\nwidth = 450", 400},
        FormRow{"CutOffSequence", "[Settings]\nwidth = 450\n# \xE2\x9C", 400}),
    row_name<FormRow>);

struct ValueRow {
    std::string name;
    std::string value;
    int width;
};

class WidthValue : public testing::TestWithParam<ValueRow> {
  protected:
    Sandbox sandbox;
};

TEST_P(WidthValue, IsWholeNumberClamped) {
    const fs::path file = sandbox.settings_file();
    write_bytes(file, "[Settings]\nwidth = " + GetParam().value + "\n");
    expect_width_untouched(file, GetParam().width);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, WidthValue,
    testing::Values(ValueRow{"Plain", "450", 450},
                    ValueRow{"Smallest", "300", 300},   // kept as it is
                    ValueRow{"Largest", "1000", 1000},  // kept as it is
                    ValueRow{"BelowSmallest", "299", 300}, ValueRow{"AboveLargest", "1001", 1000},
                    ValueRow{"Negative", "-5", 300}, ValueRow{"NegativeZero", "-0", 300},
                    ValueRow{"PlusSign", "+450", 450}, ValueRow{"LeadingZero", "0450", 450},
                    // Beyond int, then beyond 64 bits: still numbers, clamped.
                    ValueRow{"TwoToThe31", "2147483648", 1000},
                    ValueRow{"ThirtyDigits", "123456789012345678901234567890", 1000},
                    ValueRow{"MinusThirtyDigits", "-123456789012345678901234567890", 300},
                    ValueRow{"ThirtyDigitsOfLeadingZeros", "000000000000000000000000000450", 450},

                    ValueRow{"Empty", "", 400}, ValueRow{"Fraction", "450.0", 400},
                    ValueRow{"Exponent", "1e3", 400}, ValueRow{"Letters", "abc", 400},
                    ValueRow{"Hexadecimal", "0x1C2", 400}, ValueRow{"InnerBlank", "4 50", 400},
                    ValueRow{"BlankAfterSign", "- 450", 400}, ValueRow{"TwoSigns", "+-450", 400},
                    ValueRow{"SignAlone", "-", 400}, ValueRow{"SemicolonWords", "450 ; wide", 400},
                    ValueRow{"HashWords", "450 # wide", 400}, ValueRow{"Underscore", "4_50", 400},
                    ValueRow{"FullwidthDigits", "\xEF\xBC\x94\xEF\xBC\x95\xEF\xBC\x90", 400},
                    ValueRow{"ArabicIndicDigits", "\xD9\xA4\xD9\xA5\xD9\xA0", 400},
                    // Only ASCII white space is white space.
                    ValueRow{"NoBreakSpace",
                             "\xC2\xA0"
                             "450",
                             400}),
    row_name<ValueRow>);

struct SizeRow {
    std::string name;
    unsigned long long size;
    int width;
};

class SizeLimit : public testing::TestWithParam<SizeRow> {
  protected:
    Sandbox sandbox;
};

// The file is a valid one whose last comment line runs to the size; past the limit it
// gives the default although it would give 450 if it were read.
TEST_P(SizeLimit, LargerFileIsNotRead) {
    const fs::path file = sandbox.settings_file();
    const std::string head = "[Settings]\nwidth = 450\n#";
    write_bytes(file, head);
    // Zero bytes: a sparse file on most file systems, so even a gigabyte costs nothing.
    fs::resize_file(file, GetParam().size);
    const fs::file_time_type modified = fs::last_write_time(file);

    EXPECT_EQ(GetParam().width, load_width(file, MIN_W, MAX_W));
    EXPECT_EQ(GetParam().size, fs::file_size(file));
    EXPECT_TRUE(fs::last_write_time(file) == modified);
    EXPECT_EQ(std::vector<std::string>{"setup.ini"}, folder_names(file.parent_path()));
}

INSTANTIATE_TEST_SUITE_P(Settings, SizeLimit,
                         testing::Values(SizeRow{"Small", 100, 450},
                                         // The largest file that is read.
                                         SizeRow{"AtLimit", MAX_FILE_BYTES, 450},
                                         SizeRow{"OneByteOver", MAX_FILE_BYTES + 1, 400},
                                         SizeRow{"OneGibibyte", 1ull << 30, 400}),
                         row_name<SizeRow>);

TEST_P(ExistingEntry, IsReadAndNeverReplaced) {
    const fs::path file = sandbox.settings_file();
    GetParam().make(file, sandbox.root());
    const EntrySnapshot before = snapshot(file);
    const std::vector<std::string> names = folder_names(file.parent_path());

    // As when the entry appears between the existence check and the creation.
    EXPECT_EQ(std::errc::file_exists, platform::create_file_exclusively(file, expected_new_file()));
    EXPECT_EQ(before, snapshot(file));
    EXPECT_EQ(names, folder_names(file.parent_path()));

    expect_width_untouched(file, GetParam().width);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ExistingEntry,
    testing::Values(
        ExistingRow{"File",
                    [](const fs::path& file, const fs::path&) {
                        write_bytes(file, "[Settings]\nwidth=450\n");
                    },
                    450},
        ExistingRow{"EmptyFile",
                    [](const fs::path& file, const fs::path&) { write_bytes(file, ""); }, 400},
        ExistingRow{"Folder",
                    [](const fs::path& file, const fs::path&) { fs::create_directory(file); },
                    400}),
    row_name<ExistingRow>);

// Entries beside setup.ini (the temporary files of earlier versions among them) and the
// setup.ini that the user wrote: every start, the first and the next, leaves each exactly
// as it is, and writes setup.ini only where nothing stood.
TEST_P(Beside, IsNeverTouched) {
    const BesideRow& row = GetParam();
    const fs::path file = sandbox.settings_file();
    const fs::path entry = file.parent_path() / "setup.ini.0123456789abcdef.tmp";
    row.make(entry);
    if (row.file) write_bytes(file, *row.file);
    const EntrySnapshot before = snapshot(entry);
    const std::vector<std::string> names{"setup.ini", entry.filename().string()};

    for (int start = 0; start < 2; ++start) {
        EXPECT_EQ(row.width, load_width(file, MIN_W, MAX_W)) << "start " << start;
        EXPECT_EQ(row.file.value_or(expected_new_file()), read_bytes(file)) << "start " << start;
        EXPECT_EQ(before, snapshot(entry)) << "start " << start;
        EXPECT_EQ(names, folder_names(file.parent_path()));
    }
}

std::function<void(const fs::path&)> file_holding(std::string bytes) {
    return [bytes](const fs::path& entry) { write_bytes(entry, bytes); };
}

INSTANTIATE_TEST_SUITE_P(
    Settings, Beside,
    testing::Values(
        // Without setup.ini the start creates it.
        BesideRow{"CutOffNoFile", file_holding("[Settings]\nwid"), std::nullopt, 400},
        BesideRow{"WholeNoFile", file_holding(expected_new_file()), std::nullopt, 400},
        BesideRow{"FolderNoFile",
                  [](const fs::path& entry) {
                      fs::create_directory(entry);
                      write_bytes(entry / "inside", "x");
                  },
                  std::nullopt, 400},
        // A setup.ini that is a beginning of the new file, written by the user beside a
        // whole one: it is read as it stands and kept.
        BesideRow{"WholeBesideEmptyFile", file_holding(expected_new_file()), "", 400},
        BesideRow{"WholeBesideHeaderOnly", file_holding(expected_new_file()), "[Settings]", 400},
        BesideRow{"WholeBesideWidth4", file_holding(expected_new_file()), "[Settings]\nwidth = 4",
                  300},
        BesideRow{"CutOffBesideFile", file_holding("[Settings]\nwid"), "[Settings]\nwidth = 450\n",
                  450}),
    row_name<BesideRow>);

// The new file is made whole, and an entry at the path is left alone.
TEST(CreateFileExclusively, MakesWholeFileOrLeavesEntry) {
    const Sandbox sandbox;
    const fs::path file = sandbox.settings_file();
    const std::string bytes = "first\n";
    ASSERT_EQ(std::error_code(), platform::create_file_exclusively(file, bytes));
    EXPECT_EQ(bytes, read_bytes(file));
    EXPECT_EQ(std::vector<std::string>{"setup.ini"}, folder_names(file.parent_path()));

    const EntrySnapshot before = snapshot(file);
    EXPECT_EQ(std::errc::file_exists, platform::create_file_exclusively(file, "second\n"));
    EXPECT_EQ(before, snapshot(file));
    EXPECT_EQ(std::vector<std::string>{"setup.ini"}, folder_names(file.parent_path()));

    const fs::path folder = file.parent_path() / "folder.ini";
    fs::create_directory(folder);
    EXPECT_EQ(std::errc::file_exists, platform::create_file_exclusively(folder, "third\n"));
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_EQ((std::vector<std::string>{"folder.ini", "setup.ini"}),
              folder_names(file.parent_path()));
}

TEST(CreateFileExclusively, MissingFolderFailsAndLeavesNothing) {
    const Sandbox sandbox;
    const fs::path missing = sandbox.root() / "missing";
    const std::error_code error = platform::create_file_exclusively(missing / "setup.ini", "x");
    EXPECT_TRUE(error);
    EXPECT_NE(std::errc::file_exists, error);
    EXPECT_FALSE(fs::exists(missing));
}

TEST_P(FileReader, ReadsRegularFileWithinLimit) {
    const ReaderRow& row = GetParam();
    const fs::path file = sandbox.root() / "data.bin";
    row.make(file, sandbox.root());
    const EntrySnapshot before = snapshot(file);
    std::string bytes = "stale";
    const std::error_code error = platform::read_regular_file(file, row.limit, bytes);
    switch (row.outcome) {
        case ReadOutcome::Bytes:
            EXPECT_EQ(std::error_code(), error);
            EXPECT_EQ(row.bytes, bytes);
            break;
        case ReadOutcome::NotRegularFile:
            EXPECT_EQ(std::errc::invalid_argument, error);
            break;
        case ReadOutcome::TooLarge:
            EXPECT_EQ(std::errc::file_too_large, error);
            break;
        case ReadOutcome::CannotOpen:
            EXPECT_TRUE(error);
            EXPECT_NE(std::errc::invalid_argument, error);
            EXPECT_NE(std::errc::file_too_large, error);
            break;
    }
    if (row.outcome != ReadOutcome::Bytes) {
        EXPECT_EQ("", bytes);
    }
    EXPECT_EQ(before, snapshot(file));
}

std::function<void(const fs::path&, const fs::path&)> file_of(std::string bytes) {
    return [bytes](const fs::path& file, const fs::path&) { write_bytes(file, bytes); };
}

INSTANTIATE_TEST_SUITE_P(
    Settings, FileReader,
    testing::Values(
        ReaderRow{"Small", file_of("abc"), 100, ReadOutcome::Bytes, "abc"},
        ReaderRow{"Empty", file_of(""), 100, ReadOutcome::Bytes, ""},
        // The largest file that is read.
        ReaderRow{"AtLimit", file_of(std::string(100, 'a')), 100, ReadOutcome::Bytes,
                  std::string(100, 'a')},
        ReaderRow{"OneByteOver", file_of(std::string(101, 'a')), 100, ReadOutcome::TooLarge, ""},
        ReaderRow{"Folder",
                  [](const fs::path& file, const fs::path&) { fs::create_directory(file); }, 100,
                  ReadOutcome::NotRegularFile, ""},
        ReaderRow{"Missing", [](const fs::path&, const fs::path&) {}, 100,
                  ReadOutcome::CannotOpen, ""}),
    row_name<ReaderRow>);

// The widths that the expected new file and the tables here are written for.
TEST(SettingsWidths, AreTheDefinedOnes) {
    EXPECT_EQ(400, DEFAULT_WIDTH);
    EXPECT_EQ(300, MIN_W);
    EXPECT_EQ(1000, MAX_W);
}

TEST(SettingsFolder, FileInItsPlaceFails) {
    const Sandbox sandbox;
    fs::create_directories(sandbox.expected_folder().parent_path());
    write_bytes(sandbox.expected_folder(), "not a folder");
    EXPECT_THROW(settings_folder(sandbox.base_dir()), StartupError);
}

TEST(SettingsNewFile, FolderMissingFailsAndLeavesNothing) {
    const Sandbox sandbox;
    const fs::path missing = sandbox.root() / "missing";
    try {
        load_width(missing / "setup.ini", MIN_W, MAX_W);
        ADD_FAILURE() << "no StartupError";
    } catch (const StartupError& error) {
        // The message names the file, for the standard error stream.
        EXPECT_NE(std::string::npos, std::string(error.what()).find("setup.ini")) << error.what();
    }
    EXPECT_FALSE(fs::exists(missing));
}

}  // namespace
}  // namespace calc::settings::test
