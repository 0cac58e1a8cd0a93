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
#include <system_error>

#include "settings/settings.h"

namespace {

namespace fs = std::filesystem;
using calc::settings::DEFAULT_WIDTH;
using calc::settings::MAX_W;
using calc::settings::MIN_W;

void require(bool condition) {
    if (!condition) std::abort();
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

  private:
    fs::path folder_;
};

std::string read_all(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchFolder scratch;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const fs::path file = scratch.file();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        require(static_cast<bool>(out));
    }

    const int width = calc::settings::load_width(file, MIN_W, MAX_W);
    require(width >= MIN_W && width <= MAX_W);
    require(read_all(file) == bytes);

    const auto value =
        bytes.size() <= calc::settings::MAX_FILE_BYTES
            ? calc::settings::ini_value(bytes, calc::settings::SECTION, calc::settings::WIDTH_KEY)
            : std::nullopt;
    const auto parsed =
        value ? calc::settings::parse_width(*value, MIN_W, MAX_W) : std::optional<int>();
    require(width == parsed.value_or(DEFAULT_WIDTH));
    return 0;
}
