// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "ui/file_bytes.h"

#include <fstream>
#include <iterator>
#include <string>

namespace calc {

std::optional<QByteArray> read_file_bytes(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return std::nullopt;
    std::string bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    if (stream.bad()) return std::nullopt;
    return QByteArray::fromStdString(bytes);
}

}  // namespace calc
