// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "settings/settings.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>
#include <unordered_set>

#include "platform/platform.h"
#include "text/utf8.h"

namespace calc::settings {
namespace {

namespace fs = std::filesystem;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string_view trim_left(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    return text;
}

std::string_view trim(std::string_view text) {
    text = trim_left(text);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

std::string ascii_lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_utf8(std::string_view text) {
    while (!text.empty()) {
        if (next_code_point(text) == INVALID_CODE_POINT) return false;
    }
    return true;
}

// The name of a section header line (already stripped of leading white space), if it is one.
std::optional<std::string_view> header_name(std::string_view line) {
    if (line.empty() || line.front() != '[') return std::nullopt;
    const std::size_t close = line.rfind(']');
    if (close == std::string_view::npos || close < 2) return std::nullopt;
    return line.substr(1, close - 1);
}

std::string new_file_contents() {
    const std::string_view end = platform::line_end();
    std::string contents;
    contents.append("[").append(SECTION).append("]").append(end);
    contents.append(WIDTH_KEY).append(" = ").append(std::to_string(DEFAULT_WIDTH)).append(end);
    contents.append(end);
    return contents;
}

// True when this call made `file`, false when an entry already stood there; any other
// failure stops the start.
bool create_new_file(const fs::path& file) {
    const std::error_code error = platform::create_file_exclusively(file, new_file_contents());
    if (!error) return true;
    if (error == std::errc::file_exists) return false;
    throw StartupError("Cannot create the settings file " + file.string() + ": " + error.message());
}

}  // namespace

fs::path settings_folder(const fs::path& base_dir) {
    const fs::path folder = platform::settings_folder(base_dir);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        throw StartupError("Cannot create the settings folder " + folder.string() + ": " +
                           ec.message());
    }
    return folder;
}

fs::path settings_file(const fs::path& base_dir) { return settings_folder(base_dir) / FILE_NAME; }

std::optional<std::string> ini_value(std::string_view contents, std::string_view section,
                                     std::string_view key) {
    if (!is_utf8(contents)) return std::nullopt;
    const std::string wanted_key = ascii_lower(key);
    // Sets, not lists: a 64 KiB file holds some 13,000 keys, and looking each one up in a
    // list of the ones before it costs seconds under the sanitizers.
    std::unordered_set<std::string_view> sections;
    std::unordered_set<std::string> keys;  // of the current section, lower-cased
    bool in_wanted = false;
    std::optional<std::string> value;
    while (!contents.empty()) {
        const std::size_t end = std::min(contents.find_first_of("\r\n"), contents.size());
        const std::string_view line = trim_left(contents.substr(0, end));
        std::size_t next = end + 1;
        if (end + 1 < contents.size() && contents[end] == '\r' && contents[end + 1] == '\n') {
            ++next;
        }
        contents.remove_prefix(std::min(next, contents.size()));

        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        if (const auto name = header_name(line)) {
            if (!sections.insert(*name).second) return std::nullopt;
            // A new set, not clear(), which wipes every bucket of the largest section yet.
            keys = std::unordered_set<std::string>();
            in_wanted = *name == section;
            continue;
        }
        const std::size_t delimiter = line.find_first_of("=:");
        if (sections.empty() || delimiter == std::string_view::npos) return std::nullopt;
        std::string name = ascii_lower(trim(line.substr(0, delimiter)));
        if (in_wanted && name == wanted_key) value = std::string(trim(line.substr(delimiter + 1)));
        if (name.empty() || !keys.insert(std::move(name)).second) return std::nullopt;
    }
    return value;
}

std::optional<int> parse_width(std::string_view value, int min_w, int max_w) {
    assert(min_w <= max_w);
    std::string_view digits = trim(value);
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        digits.remove_prefix(1);
    }
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), is_ascii_digit)) {
        return std::nullopt;
    }
    // Only the side of the range matters for a value too long for 64 bits.
    std::int64_t magnitude = 0;
    const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (parsed.ec == std::errc::result_out_of_range) {
        magnitude = std::numeric_limits<std::int64_t>::max();
    }
    const std::int64_t number = negative ? -magnitude : magnitude;
    return static_cast<int>(std::clamp<std::int64_t>(number, min_w, max_w));
}

int load_width(const fs::path& file, int min_w, int max_w) {
    assert(min_w <= max_w);
    const int default_width = std::clamp(DEFAULT_WIDTH, min_w, max_w);
    std::error_code ec;
    // A dangling link is an entry too: it is read (as empty), never replaced by a new file.
    // Only a plain "not found" leads to creation; any other doubt is settled by the exclusive
    // creation, which either reports the entry or fails for a reason worth stopping for.
    const bool exists = fs::symlink_status(file, ec).type() != fs::file_type::not_found;
    if ((!exists || ec) && create_new_file(file)) return default_width;
    // Anything that cannot be read whole reads as an empty file.
    std::string bytes;
    (void)platform::read_regular_file(file, MAX_FILE_BYTES, bytes);
    const std::optional<std::string> value = ini_value(bytes, SECTION, WIDTH_KEY);
    return value ? parse_width(*value, min_w, max_w).value_or(default_width) : default_width;
}

}  // namespace calc::settings
