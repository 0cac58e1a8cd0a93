// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
//
// Arbitrary bytes as setup.ini, checked against a small independent reading of the same
// rules: the value that the reader finds, and the width that a start takes from the file,
// must be the reference's; the width is always within range, nothing escapes, and the
// file's bytes are the same afterwards.
//
// An input that starts with a NUL byte (which no readable settings file does) is a start
// in a folder instead: the next byte chooses what stands there, the rest are the bytes of
// a file named like a temporary file of an earlier version ("setup.ini.<16 hex
// digits>.tmp") and of setup.ini, split at the first NUL. The folder after the start must
// hold exactly what the rules say.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "settings/settings.h"

namespace {

namespace fs = std::filesystem;
using calc::settings::DEFAULT_WIDTH;
using calc::settings::MAX_W;
using calc::settings::MIN_W;

// A new settings file, as a start on Linux writes it.
constexpr std::string_view NEW_FILE = "[Settings]\nwidth = 400\n\n";

void require(bool condition) {
    if (!condition) std::abort();
}

// Well-formed UTF-8 by the table of the Unicode standard (section 3.9): the allowed range
// of each byte after the first depends on the first.
bool well_formed_utf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
        const unsigned char first = byte(i);
        if (first < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (first >= 0xC2 && first <= 0xDF) {
            length = 2;
        } else if (first >= 0xE0 && first <= 0xEF) {
            length = 3;
            if (first == 0xE0) low = 0xA0;
            if (first == 0xED) high = 0x9F;
        } else if (first >= 0xF0 && first <= 0xF4) {
            length = 4;
            if (first == 0xF0) low = 0x90;
            if (first == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (i + length > text.size()) return false;
        if (byte(i + 1) < low || byte(i + 1) > high) return false;
        for (std::size_t k = 2; k < length; ++k) {
            if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return false;
        }
        i += length;
    }
    return true;
}

bool white(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string_view strip(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\v\f");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\v\f") - first + 1);
}

std::string lower(std::string_view text) {
    std::string out;
    for (const char c : text) out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c);
    return out;
}

// The value of "width" in section "Settings"; nothing when it is absent or the text is
// rejected as a whole.
std::optional<std::string> reference_value(std::string_view text) {
    if (!well_formed_utf8(text)) return std::nullopt;
    std::set<std::string> sections;
    std::set<std::pair<std::string, std::string>> keys;
    std::optional<std::string> section;
    std::optional<std::string> value;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
        std::string_view line = text.substr(start, end - start);
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);

        while (!line.empty() && white(line.front())) line.remove_prefix(1);
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        const std::size_t close = line.rfind(']');
        if (line[0] == '[' && close != std::string_view::npos && close >= 2) {
            const std::string name(line.substr(1, close - 1));
            if (!sections.insert(name).second) return std::nullopt;
            section = name;
            continue;
        }
        const std::size_t delimiter = line.find_first_of("=:");
        if (!section || delimiter == std::string_view::npos) return std::nullopt;
        const std::string key = lower(strip(line.substr(0, delimiter)));
        if (key.empty() || !keys.emplace(*section, key).second) return std::nullopt;
        if (*section == "Settings" && key == "width") {
            value = std::string(strip(line.substr(delimiter + 1)));
        }
    }
    return value;
}

// The width a value gives, by the whole-number rule: sign, then ASCII digits only.
int reference_width(std::string_view value) {
    value = strip(value);
    const bool negative = !value.empty() && value[0] == '-';
    if (!value.empty() && (value[0] == '-' || value[0] == '+')) value.remove_prefix(1);
    if (value.empty() || value.find_first_not_of("0123456789") != std::string_view::npos) {
        return DEFAULT_WIDTH;
    }
    while (value.size() > 1 && value[0] == '0') value.remove_prefix(1);
    if (value.size() > 4) return negative ? MIN_W : MAX_W;
    const int magnitude = std::stoi(std::string(value));
    const int number = negative ? -magnitude : magnitude;
    return number < MIN_W ? MIN_W : number > MAX_W ? MAX_W : number;
}

// A private folder for the whole run, removed when the process ends normally (libFuzzer
// ends with exit() after -max_total_time or -runs); a crash leaves it for inspection.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "calc-fuzz-settings-XXXXXX").string();
        require(::mkdtemp(pattern.data()) != nullptr);
        folder_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    fs::path file() const { return folder_ / calc::settings::FILE_NAME; }
    const fs::path& folder() const { return folder_; }

  private:
    fs::path folder_;
};

std::string read_all(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_all(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    require(static_cast<bool>(out));
}

std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// A start in a folder that holds, by `what`: nothing; a file named like a temporary file;
// that file and setup.ini; setup.ini alone; a folder or a link named like a temporary
// file. The rules: a missing setup.ini is created whole; everything that stood there
// before stays exactly as it was.
void start_in_folder(const fs::path& folder, unsigned char what, std::string_view payload) {
    const fs::path file = folder / calc::settings::FILE_NAME;
    const std::string name = "setup.ini.0123456789abcdef.tmp";
    const std::size_t split = payload.find('\0');
    const std::string_view left = payload.substr(0, split);
    const std::string_view settings =
        split == std::string_view::npos ? std::string_view() : payload.substr(split + 1);
    const int kind = what % 6;

    std::set<std::string> expected{"setup.ini"};
    std::string file_after(NEW_FILE);
    if (kind == 1 || kind == 2) write_all(folder / name, left);
    if (kind == 2 || kind == 3) {
        write_all(file, settings);
        file_after = settings;
    }
    if (kind == 4) fs::create_directory(folder / name);
    if (kind == 5) fs::create_symlink(folder / "elsewhere", folder / name);
    if (kind == 1 || kind == 2 || kind >= 4) expected.insert(name);

    const int width = calc::settings::load_width(file, MIN_W, MAX_W);
    require(names_in(folder) == expected);
    require(read_all(file) == file_after);
    if (kind == 1 || kind == 2) require(read_all(folder / name) == left);
    const std::optional<std::string> value = reference_value(file_after);
    const bool read = file_after.size() <= calc::settings::MAX_FILE_BYTES;
    require(width == (read && value ? reference_width(*value) : DEFAULT_WIDTH));
    for (const std::string& entry : expected) fs::remove_all(folder / entry);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchFolder scratch;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (size >= 2 && data[0] == 0) {
        start_in_folder(scratch.folder(), data[1], std::string_view(bytes).substr(2));
        return 0;
    }

    const std::optional<std::string> expected = reference_value(bytes);
    require(calc::settings::ini_value(bytes, calc::settings::SECTION,
                                      calc::settings::WIDTH_KEY) == expected);

    const fs::path file = scratch.file();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        require(static_cast<bool>(out));
    }
    const int width = calc::settings::load_width(file, MIN_W, MAX_W);
    // A file past the size limit is not read at all.
    const bool read = bytes.size() <= calc::settings::MAX_FILE_BYTES;
    require(width == (read && expected ? reference_width(*expected) : DEFAULT_WIDTH));
    require(read_all(file) == bytes);
    fs::remove(file);
    return 0;
}
