// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
//
// calc-replay throughput: 100,000 random input lines through the real program.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/process.h"
#include "tools/random_lines.h"

namespace {

constexpr int LINES = 100'000;

// Writes the input into a file of its own in dir.
std::filesystem::path write_random_input(const std::filesystem::path& dir) {
    calc::tools::RandomLines random(20261215);
    const auto file = dir / "input.txt";
    std::ofstream out(file);
    for (int i = 0; i < LINES; ++i) out << random.next().text << '\n';
    out.close();
    if (!out) throw std::runtime_error("replay_bench: cannot write " + file.string());
    return file;
}

void BM_ReplayThroughput(benchmark::State& state) {
    const calc::bench::PrivateDir dir("replay_bench");
    const calc::bench::Redirect io{write_random_input(dir.path()), "/dev/null"};
    const std::vector<std::string> argv{CALC_REPLAY_PATH};
    const std::vector<std::string> env = calc::bench::own_environment();
    for (auto _ : state) {
        const pid_t pid = calc::bench::spawn(argv, env, io);
        if (pid < 0 || calc::bench::wait_exit(pid) != 0) {
            state.SkipWithError("calc-replay failed");
            break;
        }
    }
    state.SetItemsProcessed(static_cast<long>(state.iterations()) * LINES);
}
BENCHMARK(BM_ReplayThroughput)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
