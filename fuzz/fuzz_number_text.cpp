// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
//
// Arbitrary bytes as a number text: reading either fails with InvalidOperand or gives a
// double whose written form reads back to the same double; writing and the result rule
// never fail and never write "-nan".
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/number_text.h"
#include "math/math_error.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

bool same_double(double a, double b) {
    if (std::isnan(a)) return std::isnan(b);
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

void check_written(const std::string& text) {
    require(!text.empty());
    require(text.find("-nan") == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    double value = 0.0;
    try {
        value = calc::parse_number(text);
    } catch (const calc::InvalidOperand&) {
        return 0;
    }

    const std::string written = calc::format_number(calc::Number(value));
    check_written(written);
    require(same_double(calc::parse_number(written), value));

    const calc::Number rounded = calc::round_result(calc::Number(value));
    const std::string shown = calc::format_number(rounded);
    check_written(shown);
    // What is shown is read again by the next "=": it must stay readable.
    const double again = calc::parse_number(shown);
    if (rounded.is_double()) require(same_double(again, rounded.as_stored_double()));
    return 0;
}
