// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
//
// The arithmetic and the number text conversions on typical and extreme values.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "engine/number_text.h"
#include "math/math_lib.h"

namespace {

// Times exact factorials, number formatting and parsing, rounding, roots and division. Work that
// is not the subject of a benchmark, such as making texts to parse, is mostly done before its
// timed loop, and every result goes through DoNotOptimize so that the compiler cannot drop the
// call. The benchmarks on typical values step through this one table with a wrapping index, so
// their times average over its eight values.
constexpr std::array TYPICAL{0.30000000000000004, 3.0,         -0.3333333333333333,
                             1234.5678,           1e-05,       6.02214076e23,
                             2.718281828459045,   123456.78905};

// Calculation and conversion to text are both inside the loop, so the time is their sum.
void BM_Factorial999WithText(benchmark::State& state) {
    for (auto _ : state) {
        const calc::Number n = calc::MathLib::factorial(calc::Number::exact(999));
        std::string text = calc::format_number(n);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_Factorial999WithText)->Unit(benchmark::kMicrosecond);

void BM_ParseFactorialText(benchmark::State& state) {
    const std::string text =
        calc::format_number(calc::MathLib::factorial(calc::Number::exact(999)));
    for (auto _ : state) benchmark::DoNotOptimize(calc::parse_number(text));
}
BENCHMARK(BM_ParseFactorialText)->Unit(benchmark::kMicrosecond);

// The texts are made first, leaving only the parse and the index step in the loop; iteration 8
// wraps round to texts[0].
void BM_ParseTypical(benchmark::State& state) {
    std::array<std::string, TYPICAL.size()> texts;
    for (std::size_t i = 0; i < TYPICAL.size(); ++i)
        texts[i] = calc::format_number(calc::Number(TYPICAL[i]));
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(calc::parse_number(texts[i++ % texts.size()]));
}
BENCHMARK(BM_ParseTypical);

void BM_FormatTypical(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        std::string text = calc::format_number(calc::Number(TYPICAL[i++ % TYPICAL.size()]));
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_FormatTypical);

void BM_RoundResultTypical(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        calc::Number rounded = calc::round_result(calc::Number(TYPICAL[i++ % TYPICAL.size()]));
        benchmark::DoNotOptimize(rounded);
    }
}
BENCHMARK(BM_RoundResultTypical);

// Both operands are built in the loop, so their construction counts too.
void BM_RootOfNegative(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(calc::MathLib::root(calc::Number(-27.0), calc::Number(3.0)));
}
BENCHMARK(BM_RootOfNegative);

// The quotient is exactly 999, since 999! = 999 * 998!, although both operands run to thousands of
// digits.
void BM_DivideExactIntegers(benchmark::State& state) {
    const calc::Number a = calc::MathLib::factorial(calc::Number::exact(999));
    const calc::Number b = calc::MathLib::factorial(calc::Number::exact(998));
    for (auto _ : state) benchmark::DoNotOptimize(calc::MathLib::div(a, b));
}
BENCHMARK(BM_DivideExactIntegers)->Unit(benchmark::kMicrosecond);

}  // namespace
