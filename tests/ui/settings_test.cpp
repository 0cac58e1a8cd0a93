// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "ui/settings.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <QtTest>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;
using namespace calc;

namespace {

// Runs the settings code against real files in a throwaway home directory. Before each test HOME
// is pointed at a fresh folder, so the settings folder is looked up and created there, and
// afterwards the old HOME comes back. Tables feed file contents and width values to load_width,
// which gives a width between the two bounds here, or 400 when the file yields none. The other
// tests put a folder, a pipe, links or an unwritable place in the way, and check both the result
// and what is left on disk.
constexpr int MIN_W = 300;
constexpr int MAX_W = 1000;
// The exact bytes a first start writes. Its 400 is also the fallback width, so rows that must
// prove a value was really read use 450.
const QByteArray NEW_FILE("[Settings]\nwidth = 400\n\n");

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray read_bytes(const fs::path& file) {
    QFile in(QString::fromStdString(file.string()));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

void write_bytes(const fs::path& file, const QByteArray& bytes) {
    // Binary mode leaves the line ends of the CR and CR LF rows as they are.
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), bytes.size());
}

// The one check for an entry that exists: it gives `expected` and is only read, never
// written or touched.
void expect_width_untouched(const fs::path& file, int expected) {
    const QByteArray before = read_bytes(file);
    // The time is needed besides the bytes: rewriting the file with the same contents would pass a
    // comparison of bytes alone.
    const fs::file_time_type modified = fs::last_write_time(file);
    // A failing QCOMPARE returns from this helper only; the calling test is marked as failed but
    // runs on.
    QCOMPARE(settings::load_width(file, MIN_W, MAX_W), expected);
    QCOMPARE(read_bytes(file), before);
    QVERIFY(fs::last_write_time(file) == modified);
}

}  // namespace

// Qt Test finds the tests through the private slots: init and cleanup run around each test row,
// and a slot ending in _data fills the table for the slot of the same name without the ending.
class SettingsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void first_start_creates_file_data();
    void first_start_creates_file();
    void file_form_data();
    void file_form();
    void width_value_data();
    void width_value();
    void folder_at_path_reads_as_empty();
    void pipe_at_path_reads_as_empty();
    void dangling_link_is_not_written_through_data();
    void dangling_link_is_not_written_through();
    void link_to_file_is_read();
    void folder_cannot_be_created_data();
    void folder_cannot_be_created();
    void file_cannot_be_created();
    void failed_write_leaves_no_file();
    void home_directory_data();
    void home_directory();

  private:
    fs::path home() const { return home_->path().toStdString(); }
    // Asking for the path also creates the folder, since settings_folder makes it. The tests rely
    // on this when they put a file, pipe or link at the path straight afterwards.
    fs::path settings_file() const { return settings::settings_folder({}) / "setup.ini"; }

    std::unique_ptr<QTemporaryDir> home_;
    // Tells an unset HOME from an empty one; qgetenv gives an empty array for both.
    bool had_home_ = false;
    QByteArray saved_home_;
};

void SettingsTest::initTestCase() {
    had_home_ = qEnvironmentVariableIsSet("HOME");
    saved_home_ = qgetenv("HOME");
}

void SettingsTest::init() {
    home_ = std::make_unique<QTemporaryDir>();
    QVERIFY(home_->isValid());
    // Must come before the first settings_folder call of a test, or that call would work in the
    // real home directory.
    qputenv("HOME", home_->path().toLocal8Bit());
}

void SettingsTest::cleanup() {
    // Tests may change or unset HOME themselves, so it is put back from the values saved at the
    // start, not from what init set.
    if (had_home_) {
        qputenv("HOME", saved_home_);
    } else {
        qunsetenv("HOME");
    }
    // Destroying the QTemporaryDir deletes the folder with everything the test left in it.
    home_.reset();
}

void SettingsTest::first_start_creates_file_data() {
    QTest::addColumn<QString>("existing");  // folder made before the first start
    QTest::newRow("no .config") << QString();
    QTest::newRow(".config exists") << ".config";
    QTest::newRow("settings folder exists") << ".config/quorvane";
}

void SettingsTest::first_start_creates_file() {
    QFETCH(QString, existing);
    // An empty string means that nothing is made beforehand, so settings_folder has to create both
    // levels itself.
    if (!existing.isEmpty()) fs::create_directories(home() / existing.toStdString());

    const fs::path folder = settings::settings_folder({});
    QCOMPARE(folder, home() / ".config" / "quorvane");
    QVERIFY(fs::is_directory(folder));
    const fs::path file = folder / "setup.ini";
    QCOMPARE(settings::load_width(file, MIN_W, MAX_W), 400);
    QCOMPARE(read_bytes(file), NEW_FILE);

    // A second start: the folder is found again, and the file written by the first start is now
    // read and left alone.
    QCOMPARE(settings::settings_folder({}), folder);
    expect_width_untouched(file, 400);
}

void SettingsTest::file_form_data() {
    // The whole file, byte for byte. A width of 400 means either that the file was rejected or
    // that it was accepted but has no usable width key in its section.
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("width");

    QTest::newRow("as written") << NEW_FILE << 400;
    QTest::newRow("empty file") << QByteArray() << 400;
    QTest::newRow("upper-case key") << QByteArray("[Settings]\nWIDTH=450") << 450;
    QTest::newRow("colon") << QByteArray("[Settings]\nwidth: 450") << 450;
    QTest::newRow("CR LF") << QByteArray("[Settings]\r\nwidth = 450\r\n\r\n") << 450;
    QTest::newRow("CR") << QByteArray("[Settings]\rwidth = 450\r\r") << 450;
    QTest::newRow("white space around") << QByteArray("  [Settings]  \n\twidth\t:\t450\t\n") << 450;
    QTest::newRow("blank lines") << QByteArray("\n \t\n[Settings]\n\n  \nwidth = 450\n\n") << 450;
    QTest::newRow("comments everywhere")
        << QByteArray("# a\n; b\n[Settings]\n  # c\n\t; d\nwidth = 450\n; e") << 450;
    QTest::newRow("commented key") << QByteArray("[Settings]\n# width = 500\nwidth = 450") << 450;
    QTest::newRow("UTF-8 comment")
        << QByteArray("# caf\xC3\xA9 \xE2\x9C\x93\n[Settings]\nwidth=450") << 450;
    QTest::newRow("text after header") << QByteArray("[Settings] ; main\nwidth = 450") << 450;
    // Section names are matched by case, unlike keys: "WIDTH" is found above, but "[settings]" is
    // another section.
    QTest::newRow("lower-case section") << QByteArray("[settings]\nwidth = 450") << 400;
    QTest::newRow("blanks inside brackets") << QByteArray("[ Settings ]\nwidth = 450") << 400;
    // The name runs to the last "]", so this section is "Settings]".
    QTest::newRow("two closing brackets") << QByteArray("[Settings]]\nwidth = 450") << 400;
    QTest::newRow("no width key") << QByteArray("[Settings]\nheight = 450") << 400;
    QTest::newRow("width elsewhere only") << QByteArray("[Other]\nwidth = 450") << 400;
    QTest::newRow("sections around")
        << QByteArray("[Other]\nwidth = 500\n[Settings]\nwidth = 450\n[More]\nwidth = 600") << 450;
    // Names that differ in case make two separate sections, so this is no repeated section and the
    // file is accepted.
    QTest::newRow("sections differ in case")
        << QByteArray("[settings]\nwidth = 500\n[Settings]\nwidth = 450") << 450;
    // No continuation lines: the indented line is a key line of its own.
    QTest::newRow("indented key line") << QByteArray("[Settings]\nname = a\n  width = 450") << 450;

    // Each rejected file would give 450 if it were read.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[Settings]\nwidth = 450") << 400;
    QTest::newRow("text before header") << QByteArray("junk\n[Settings]\nwidth = 450") << 400;
    QTest::newRow("key before header") << QByteArray("a = 1\n[Settings]\nwidth = 450") << 400;
    QTest::newRow("no delimiter") << QByteArray("[Settings]\nwidth = 450\nheight 500") << 400;
    QTest::newRow("empty key") << QByteArray("[Settings]\nwidth = 450\n= 500") << 400;
    QTest::newRow("empty brackets") << QByteArray("[Settings]\nwidth = 450\n[]") << 400;
    // Indentation does not attach a line to the one before it, so "wide" is judged alone and fails
    // for want of a delimiter.
    QTest::newRow("indented plain text") << QByteArray("[Settings]\nwidth = 450\n  wide") << 400;
    // A repeated section rejects the file even with another section between the two and no key in
    // common.
    QTest::newRow("section twice")
        << QByteArray("[Settings]\nwidth = 450\n[Other]\n[Settings]\nheight = 1") << 400;
    // Keys are compared without regard to case, and a repeat is rejected even when both values
    // agree.
    QTest::newRow("key twice in other case")
        << QByteArray("[Settings]\nwidth = 450\nWidth = 450") << 400;
    // The key ends at the first delimiter of either kind, so both lines repeat "width".
    QTest::newRow("first delimiter '='")
        << QByteArray("[Settings]\nwidth = 450\nwidth = a:b") << 400;
    QTest::newRow("first delimiter ':'")
        << QByteArray("[Settings]\nwidth = 450\nwidth : a=b") << 400;
    // The encoding is checked over the whole file: a bad byte inside a comment is enough to reject
    // it.
    QTest::newRow("invalid byte") << QByteArray("[Settings]\nwidth = 450\n# \xFF") << 400;
    QTest::newRow("overlong form") << QByteArray("# \xC0\xAF\n[Settings]\nwidth = 450") << 400;
    QTest::newRow("encoded surrogate")
        << QByteArray("# \xED\xA0\x80\n[Settings]\nwidth = 450") << 400;
    QTest::newRow("beyond U+10FFFF")
        << QByteArray("# \xF4\x90\x80\x80\n[Settings]\nwidth = 450") << 400;
    QTest::newRow("cut-off sequence") << QByteArray("[Settings]\nwidth = 450\n# \xE2\x9C") << 400;
}

void SettingsTest::file_form() {
    QFETCH(QByteArray, contents);
    QFETCH(int, width);
    const fs::path file = settings_file();
    write_bytes(file, contents);
    expect_width_untouched(file, width);
}

void SettingsTest::width_value_data() {
    // The text after "width = ". Numbers outside 300 to 1000 move to the nearer bound, while text
    // that is no whole decimal number gives 400.
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("width");

    QTest::newRow("450") << QByteArray("450") << 450;
    QTest::newRow("300") << QByteArray("300") << 300;     // smallest kept as it is
    QTest::newRow("1000") << QByteArray("1000") << 1000;  // largest kept as it is
    QTest::newRow("299") << QByteArray("299") << 300;
    QTest::newRow("1001") << QByteArray("1001") << 1000;
    QTest::newRow("-5") << QByteArray("-5") << 300;
    // Still a number, namely zero, so it is raised to 300 and does not fall back to 400.
    QTest::newRow("-0") << QByteArray("-0") << 300;
    QTest::newRow("+450") << QByteArray("+450") << 450;
    QTest::newRow("0450") << QByteArray("0450") << 450;
    // Beyond int, then beyond 64 bits: still numbers, clamped.
    QTest::newRow("2^31") << QByteArray("2147483648") << 1000;
    QTest::newRow("30 digits") << QByteArray("123456789012345678901234567890") << 1000;
    QTest::newRow("-30 digits") << QByteArray("-123456789012345678901234567890") << 300;
    // The value decides, not the number of digits: 30 digits that amount to 450 must not be
    // clamped to 1000.
    QTest::newRow("30 digits of leading zeros")
        << QByteArray("000000000000000000000000000450") << 450;

    // From here on the values are not accepted as numbers. The result is 400 and not a bound,
    // which tells a refusal from clamping.
    QTest::newRow("empty") << QByteArray() << 400;
    QTest::newRow("450.0") << QByteArray("450.0") << 400;
    // Reading the exponent would give 1000, and stopping at the "e" would give 1, clamped to 300;
    // 400 rules out both.
    QTest::newRow("1e3") << QByteArray("1e3") << 400;
    QTest::newRow("abc") << QByteArray("abc") << 400;
    // This is 450 in hexadecimal, so a parser that accepted the prefix would show up as 450.
    QTest::newRow("0x1C2") << QByteArray("0x1C2") << 400;
    QTest::newRow("4 50") << QByteArray("4 50") << 400;
    QTest::newRow("- 450") << QByteArray("- 450") << 400;
    QTest::newRow("+-450") << QByteArray("+-450") << 400;
    QTest::newRow("sign alone") << QByteArray("-") << 400;
    // A comment needs a line of its own; after a value the "; wide" is part of the value and
    // spoils the number.
    QTest::newRow("450 ; wide") << QByteArray("450 ; wide") << 400;
    QTest::newRow("450 # wide") << QByteArray("450 # wide") << 400;
    QTest::newRow("4_50") << QByteArray("4_50") << 400;
    QTest::newRow("fullwidth digits") << QByteArray("\xEF\xBC\x94\xEF\xBC\x95\xEF\xBC\x90") << 400;
    QTest::newRow("Arabic-Indic digits") << QByteArray("\xD9\xA4\xD9\xA5\xD9\xA0") << 400;
    // Only ASCII white space is white space.
    QTest::newRow("no-break space") << QByteArray("\xC2\xA0") + "450" << 400;
}

void SettingsTest::width_value() {
    QFETCH(QByteArray, value);
    QFETCH(int, width);
    const fs::path file = settings_file();
    write_bytes(file, "[Settings]\nwidth = " + value + "\n");
    expect_width_untouched(file, width);
}

void SettingsTest::folder_at_path_reads_as_empty() {
    const fs::path file = settings_file();
    // The parent folder exists already, because settings_file made it.
    fs::create_directory(file);
    QCOMPARE(settings::load_width(file, MIN_W, MAX_W), 400);
    // The folder must not be replaced by a new settings file, and the next check shows that
    // nothing was put inside it.
    QVERIFY(fs::is_directory(fs::symlink_status(file)));
    QVERIFY(fs::is_empty(file));
}

void SettingsTest::pipe_at_path_reads_as_empty() {
    // Opening a pipe with no writer for reading would wait for one forever.
    const fs::path file = settings_file();
    QCOMPARE(::mkfifo(file.c_str(), 0600), 0);
    QCOMPARE(settings::load_width(file, MIN_W, MAX_W), 400);
    // The pipe must still be there: load_width may not swap it for a regular file.
    QVERIFY(fs::is_fifo(fs::symlink_status(file)));
}

void SettingsTest::dangling_link_is_not_written_through_data() {
    QTest::addColumn<QString>("target");  // relative to the home directory
    // Here the target's folder exists, so an open for writing that followed the link would create
    // the target. In the next row the same open would fail, which must not become an error either.
    QTest::newRow("beside the link") << ".config/quorvane/elsewhere.ini";
    QTest::newRow("in a missing folder") << "missing/setup.ini";
}

void SettingsTest::dangling_link_is_not_written_through() {
    QFETCH(QString, target);
    const fs::path file = settings_file();
    const fs::path target_path = home() / target.toStdString();
    fs::create_symlink(target_path, file);

    QCOMPARE(settings::load_width(file, MIN_W, MAX_W), 400);
    // symlink_status looks at the link itself; fs::exists on the plain path would follow it and
    // report a missing file.
    QVERIFY(fs::is_symlink(fs::symlink_status(file)));
    QCOMPARE(fs::read_symlink(file), target_path);
    // The target must still be absent, which shows that the default settings were not written
    // through the link.
    QVERIFY(!fs::exists(fs::symlink_status(target_path)));
}

void SettingsTest::link_to_file_is_read() {
    const fs::path file = settings_file();
    const fs::path target = home() / "real.ini";
    write_bytes(target, "[Settings]\nwidth = 450\n");
    fs::create_symlink(target, file);

    // Reading the bytes and the modification time follows the link, so this checks that the target
    // is unchanged; the line below checks the link.
    expect_width_untouched(file, 450);
    QCOMPARE(fs::read_symlink(file), target);
}

void SettingsTest::folder_cannot_be_created_data() {
    QTest::addColumn<QString>("blocking_file");  // a file where a folder must go
    QTest::addColumn<QByteArray>("other_home");  // empty: the temporary home
    QTest::newRow(".config is a file") << ".config" << QByteArray();
    QTest::newRow("quorvane is a file") << ".config/quorvane" << QByteArray();
    // The kernel lets no one create folders in /proc, not even root, so this row holds where
    // permission bits would not stop the test.
    QTest::newRow("home in /proc") << QString() << QByteArray("/proc/calc-settings-test");
}

void SettingsTest::folder_cannot_be_created() {
    QFETCH(QString, blocking_file);
    QFETCH(QByteArray, other_home);
    if (!blocking_file.isEmpty()) {
        const fs::path blocker = home() / blocking_file.toStdString();
        // For ".config" the parent is the home directory, which exists, and nothing is made; for
        // ".config/quorvane" it creates ".config" first.
        fs::create_directories(blocker.parent_path());
        write_bytes(blocker, "not a folder");
    }
    // Replaces the temporary home for this row only; cleanup restores the variable.
    if (!other_home.isEmpty()) qputenv("HOME", other_home);
    QVERIFY_THROWS_EXCEPTION(StartupError, settings::settings_folder({}));
}

void SettingsTest::file_cannot_be_created() {
    // Nothing exists at this path and /proc accepts no new file. Unlike an unusable existing
    // entry, which gives 400, a file that cannot be created must throw.
    QVERIFY_THROWS_EXCEPTION(StartupError,
                             settings::load_width("/proc/calc-settings-test.ini", MIN_W, MAX_W));
}

void SettingsTest::failed_write_leaves_no_file() {
    // A file size limit below the new file's length makes the write fail part-way.
    const fs::path file = settings_file();
    rlimit saved{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The copy keeps the hard limit, so the soft limit can be raised again afterwards without
    // privileges.
    rlimit small = saved;
    // The new file has 24 bytes, so at most its first 10, "[Settings]", can reach the disk.
    small.rlim_cur = 10;
    // Passing the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write reports an error instead, which load_width can turn into an exception.
    const auto saved_handler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The outcome is only noted here and checked after the limit is lifted: a failing check
    // returns at once and would leave the limit on for the tests that follow.
    bool thrown = false;
    try {
        settings::load_width(file, MIN_W, MAX_W);
    } catch (const StartupError&) {
        thrown = true;
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Restored after the limit, so the default action is not back while the small limit still
    // holds.
    std::signal(SIGXFSZ, saved_handler);

    QVERIFY(thrown);
    // The part already written must be gone as well; otherwise the next start would find a cut-off
    // file and treat it as existing settings.
    QVERIFY(!fs::exists(fs::symlink_status(file)));
}

void SettingsTest::home_directory_data() {
    QTest::addColumn<bool>("set");
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("HOME set") << true << QByteArray("/somewhere/else");
    // An empty HOME must act like an unset one, so both rows expect a directory from elsewhere.
    QTest::newRow("HOME empty") << true << QByteArray();
    QTest::newRow("HOME unset") << false << QByteArray();
}

void SettingsTest::home_directory() {
    QFETCH(bool, set);
    QFETCH(QByteArray, value);
    if (set) {
        qputenv("HOME", value);
    } else {
        qunsetenv("HOME");
    }
    const fs::path home = settings::home_directory();
    if (!value.isEmpty()) {
        // The value is returned as it stands; this path need not exist.
        QCOMPARE(home, fs::path(value.toStdString()));
    } else {
        // The fallback depends on the machine and the user running the test, so only its presence
        // can be checked.
        QVERIFY(!home.empty());
    }
}

// Needs no display, as no GUI application is created. The moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(SettingsTest)
#include "settings_test.moc"
