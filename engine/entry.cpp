// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "engine/entry.h"

#include <cassert>
#include <utility>

#include "engine/unicode_digits.h"

namespace calc {

void Entry::clear() noexcept {
    token_texts.clear();
    current_text.clear();
    prefix.reset();
}

void Entry::delete_last() {
    if (!current_text.empty()) {
        // tail_bytes gives the byte length of the last code point, so a character of several bytes
        // goes whole and the text never ends in part of a UTF-8 sequence.
        current_text.resize(current_text.size() - tail_bytes(current_text, 1));
    } else if (prefix) {
        prefix.reset();
    } else if (!token_texts.empty()) {
        token_texts.pop_back();
    }
}

void Entry::commit_number() {
    assert(!current_text.empty());
    token_texts.push_back(std::move(current_text));
    // A moved-from string may hold anything, so it is emptied explicitly; an empty current_text is
    // what tells the other methods that no number is being typed.
    current_text.clear();
}

void Entry::commit_with(std::string_view op) {
    commit_number();
    token_texts.emplace_back(op);
}

void Entry::set_result(std::string text) noexcept {
    token_texts.clear();
    prefix.reset();
    current_text = std::move(text);
}

}  // namespace calc
