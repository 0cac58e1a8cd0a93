// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
//
// The cost of one key press, of the largest result, and of long entries.
#include <benchmark/benchmark.h>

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

}  // namespace
