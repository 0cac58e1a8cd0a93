// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
//
// The cost of one key press, of the largest result, and of long entries.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/key_events.h"

namespace {

// One digit typed into a typical entry ("12.5 x 3" being typed), then taken back, so the
// entry does not grow across iterations.
void BM_DigitKey(benchmark::State& state) {
    calc::ObservableText display;
    calc::ButtonPress engine(display);
    for (std::string_view key : {"1", "2", ".", "5", "x", "3"}) engine.on_button(key);
    for (auto _ : state) {
        engine.on_button("7");
        engine.on_button("DEL");
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_DigitKey);

void BM_KeyEvent(benchmark::State& state) {
    calc::ObservableText display;
    calc::ButtonPress engine(display);
    const calc::KeyEvent digit{"KP_7", "7"};
    const calc::KeyEvent backspace{"BackSpace", "\b"};
    for (auto _ : state) {
        engine.on_key(digit);
        engine.on_key(backspace);
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_KeyEvent);

// 999 x! = : the exact factorial, its 2,565-digit text and the display.
void BM_Factorial999Equals(benchmark::State& state) {
    calc::ObservableText display;
    calc::ButtonPress engine(display);
    for (auto _ : state) {
        for (std::string_view key : {"AC", "9", "9", "9", "x!", "="}) engine.on_button(key);
        benchmark::DoNotOptimize(display.get().size());
    }
}
BENCHMARK(BM_Factorial999Equals)->Unit(benchmark::kMicrosecond);

// 10,000 digits typed into one entry, the display redrawn at every key: a plain number
// (argument 0) and an exponent drawn in superscript (argument 1).
void BM_TenThousandDigits(benchmark::State& state) {
    for (auto _ : state) {
        calc::ObservableText display;
        calc::ButtonPress engine(display);
        if (state.range(0) == 1) {
            engine.on_button("2");
            engine.on_button("^");
        }
        for (int i = 0; i < 10'000; ++i) engine.on_button("7");
        benchmark::DoNotOptimize(display.get().size());
    }
}
BENCHMARK(BM_TenThousandDigits)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// "=" after a long entry of ones joined by operators: every operator "x" (argument 1 = 0),
// or the operators of MIXED in turn (argument 1 = 1); argument 0 is the number of
// operators. Only the "=" is timed: the entry is typed once with on_button, and each
// iteration evaluates a fresh copy of that engine. Typing redraws the whole display at
// every key, so typing the 100,000-operator entry takes far longer than evaluating it.
void BM_EqualsAfterOperators(benchmark::State& state) {
    static constexpr auto MIXED = std::to_array<std::string_view>({"^", "÷", "x", "+"});
    const auto operators = state.range(0);
    const bool mixed = state.range(1) == 1;
    calc::ObservableText display;
    calc::ButtonPress typed(display);
    typed.on_button("1");
    for (std::int64_t i = 0; i < operators; ++i) {
        typed.on_button(mixed ? MIXED[static_cast<std::size_t>(i) % MIXED.size()] : "x");
        typed.on_button("1");
    }
    std::unique_ptr<calc::ButtonPress> engine;
    for (auto _ : state) {
        state.PauseTiming();
        engine = std::make_unique<calc::ButtonPress>(typed);
        state.ResumeTiming();
        engine->on_button("=");
    }
    state.SetLabel(display.get().substr(0, 12));
    state.SetItemsProcessed(state.iterations() * operators);
}
BENCHMARK(BM_EqualsAfterOperators)
    ->ArgNames({"operators", "mixed"})
    ->ArgsProduct({{10'000, 100'000}, {0, 1}})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
