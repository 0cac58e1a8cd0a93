// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
//
// Arbitrary bytes as setup.ini: the width is always within range, nothing escapes the
// reader, and the file's bytes are the same afterwards.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "ui/settings.h"

namespace {

constexpr int MIN_W = 300;
constexpr int MAX_W = 1000;

void require(bool condition) {
    if (!condition) std::abort();
}

const std::filesystem::path& scratch_file() {
    static const std::filesystem::path file = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "calc-fuzz-settings-XXXXXX").string();
        require(mkdtemp(pattern.data()) != nullptr);
        return std::filesystem::path(pattern) / "setup.ini";
    }();
    return file;
}

std::string read_all(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto& file = scratch_file();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        require(static_cast<bool>(out));
    }

    const int width = calc::settings::load_width(file, MIN_W, MAX_W);
    require(width >= MIN_W && width <= MAX_W);
    require(read_all(file) == bytes);

    if (const auto value = calc::settings::ini_value(bytes, "Settings", "width")) {
        if (const auto parsed = calc::settings::parse_width(*value, MIN_W, MAX_W))
            require(*parsed == width);
        else
            require(width == 400);
    } else {
        require(width == 400);
    }
    return 0;
}
