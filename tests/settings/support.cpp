// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "tests/settings/support.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "settings/settings.h"

namespace calc::settings::test {

// The qualified name picks the free function; unqualified, this member would hide it.
fs::path Sandbox::settings_file() const { return settings::settings_file(base_dir()); }

std::string read_bytes(const fs::path& file) {
    // Binary mode keeps stored line ends, so "\r\n" stays two bytes on Windows too.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> folder_names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives no fixed order; without sorting, two snapshots of an unchanged
    // folder could differ.
    std::sort(names.begin(), names.end());
    return names;
}

EntrySnapshot snapshot(const fs::path& path) {
    EntrySnapshot seen;
    // symlink_status looks at the link itself, so a dangling link is still seen as a link, and a
    // missing entry gives not_found without throwing.
    seen.type = fs::symlink_status(path).type();
    if (seen.type == fs::file_type::symlink) seen.target = fs::read_symlink(path);
    if (seen.type == fs::file_type::regular) {
        seen.bytes = read_bytes(path);
        // Shows a rewrite even when the bytes stay the same.
        seen.modified = fs::last_write_time(path);
    }
    if (seen.type == fs::file_type::directory) seen.names = folder_names(path);
    return seen;
}

}  // namespace calc::settings::test
