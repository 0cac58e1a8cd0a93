// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
//
// Arbitrary bytes as a sequence of buttons and key presses. After every input nothing has
// escaped, the display is a message over an empty entry or the rendering of the entry,
// no token is empty, and the entry stays proportional to what was typed.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/key_events.h"
#include "engine/messages.h"
#include "ui/window/buttons_config.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

struct Input {
    bool is_key;
    std::string_view first;   // identifier, or keysym
    std::string_view second;  // typed text of a key
};

// Odd identifiers, and keys of several kinds and scripts; every button of the window
// comes first, from the button table.
constexpr auto EXTRA_INPUTS = std::to_array<Input>({
    {false, "", ""},
    {false, "ac", ""},
    {false, "e", ""},
    {false, "inf", ""},
    {false, "nan", ""},
    {false, "٣", ""},
    {false, "²", ""},
    {false, "④", ""},
    {false, "９", ""},
    {false, "1e", ""},
    {true, "Return", "\r"},
    {true, "KP_Enter", "\r"},
    {true, "BackSpace", "\b"},
    {true, "Escape", "\x1b"},
    {true, "Shift_L", ""},
    {true, "Control_L", ""},
    {true, "Delete", "\x7f"},
    {true, "asterisk", "*"},
    {true, "KP_Multiply", "*"},
    {true, "slash", "/"},
    {true, "comma", ","},
    {true, "KP_Decimal", "."},
    {true, "asciicircum", "^"},
    {true, "plus", "+"},
    {true, "minus", "-"},
    {true, "period", "."},
    {true, "equal", "="},
    {true, "x", "x"},
    {true, "exclam", "!"},
    {true, "KP_7", "7"},
    {true, "9", "9"},
    {true, "0", "0"},
    {true, "arabic_3", "٣"},
    {true, "Cyrillic_a", "३"},
    {true, "twosuperior", "²"},
    {true, "space", " "},
    {true, "Tab", "\t"},
    {true, "a", "\x01"},
    {true, "Multi_key", "12"},
    {true, "Multi_key", "+-"},
    {true, "Multi_key", "1٣"},
    {true, "Return", ""},
});

const std::vector<Input>& vocabulary() {
    static const std::vector<Input> inputs = [] {
        std::vector<Input> all;
        for (const calc::ButtonConfig& button : calc::BUTTONS_CONFIG)
            all.push_back({false, button.text, ""});
        all.insert(all.end(), EXTRA_INPUTS.begin(), EXTRA_INPUTS.end());
        return all;
    }();
    return inputs;
}

bool is_message(const std::string& text) {
    return std::ranges::find(calc::MESSAGES, text) != calc::MESSAGES.end();
}

std::size_t entry_size(const calc::ButtonPress::State& state) {
    std::size_t size = state.current.size();
    for (const auto& token : state.tokens) {
        require(!token.empty());
        size += token.size();
    }
    return size;
}

// The display is a message shown over an empty entry, or exactly the entry rendered.
void check_display(calc::ButtonPress& engine, calc::ObservableText& display) {
    const std::string shown = display.get();
    const auto state = engine.state();
    if (is_message(shown) && state.tokens.empty() && state.current.empty() && !state.pending_prefix)
        return;
    engine.update_display();
    require(display.get() == shown);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    calc::ObservableText display;
    calc::ButtonPress engine(display);
    // A factorial result may add 2,565 digits at once; everything else grows by what
    // one input carries, or by the text of one number.
    std::size_t budget = 2600;

    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t byte = data[i];
        if (byte >= 0xF0) {
            // Raw bytes as an identifier: odd texts, invalid UTF-8 included.
            const std::size_t length = std::min<std::size_t>(byte & 0x0F, size - i - 1);
            const std::string raw(reinterpret_cast<const char*>(data + i + 1), length);
            i += length;
            engine.on_button(raw);
            budget += raw.size();
        } else {
            const Input& input = vocabulary()[byte % vocabulary().size()];
            if (input.is_key)
                engine.on_key({std::string(input.first), std::string(input.second)});
            else
                engine.on_button(input.first);
            budget += 32;
        }
        check_display(engine, display);
        require(entry_size(engine.state()) <= budget);
    }
    return 0;
}
