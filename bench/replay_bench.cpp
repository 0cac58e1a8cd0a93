// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
//
// calc-replay throughput: 100,000 random input lines through the real program.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

namespace {

constexpr int LINES = 100'000;

std::filesystem::path write_random_input() {
    constexpr std::array<std::string_view, 30> VOCABULARY{"0",
                                                          "1",
                                                          "2",
                                                          "3",
                                                          "4",
                                                          "5",
                                                          "6",
                                                          "7",
                                                          "8",
                                                          "9",
                                                          ".",
                                                          "+",
                                                          "-",
                                                          "x",
                                                          "÷",
                                                          "^",
                                                          "sqrt",
                                                          "x!",
                                                          "ln",
                                                          "=",
                                                          "DEL",
                                                          "AC",
                                                          "key Return 0d",
                                                          "key BackSpace 08",
                                                          "key KP_Enter 0d",
                                                          "key comma 2c",
                                                          "key asterisk 2a",
                                                          "key Shift_L",
                                                          "key 7 37",
                                                          "key Escape 1b"};
    std::mt19937 random(20261215);
    std::uniform_int_distribution<std::size_t> pick(0, VOCABULARY.size() - 1);
    const auto file = std::filesystem::temp_directory_path() / "calc-replay-bench.txt";
    std::ofstream out(file);
    for (int i = 0; i < LINES; ++i) out << VOCABULARY[pick(random)] << '\n';
    return file;
}

void BM_ReplayThroughput(benchmark::State& state) {
    const auto input = write_random_input();
    const std::string command =
        std::string(CALC_REPLAY_PATH) + " < " + input.string() + " > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("calc-replay failed");
    }
    state.SetItemsProcessed(static_cast<long>(state.iterations()) * LINES);
    std::filesystem::remove(input);
}
BENCHMARK(BM_ReplayThroughput)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
