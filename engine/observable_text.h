// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace calc {

/// What a text in the display is.
enum class TextKind {
    /// The entry as it is being typed; also the empty display.
    Entry,
    /// The result of "=".
    Result,
    /// One of the engine's messages.
    Message,
};

/// A part of a UTF-8 text, from byte `begin` up to byte `end`; both fall on character
/// boundaries.
struct TextSpan {
    std::size_t begin = 0;
    std::size_t end = 0;

    bool operator==(const TextSpan&) const = default;
};

/// A text variable that tells its listeners each time it is written, together with what
/// the text is: its kind, and the spans of the numbers in it (a number's sign is not part
/// of its span, the sign of its exponent is), in the order they stand.
///
/// Every `set` notifies, also when the text is unchanged, so a view bound to it always
/// shows the last text written.
class ObservableText {
  public:
    /// Called with the text after each `set`; `kind()` and `numbers()` are already the new
    /// text's.
    using Listener = std::function<void(const std::string&)>;

    /// The UTF-8 text; empty until the first `set`.
    const std::string& get() const noexcept { return text; }
    TextKind kind() const noexcept { return text_kind; }
    const std::vector<TextSpan>& numbers() const noexcept { return number_spans; }

    /// Replaces the text and what it is, then calls every listener, in the order they were
    /// added.
    /// @pre The spans of `numbers` are ascending and do not overlap.
    void set(std::string value, TextKind kind = TextKind::Entry,
             std::vector<TextSpan> numbers = {}) {
        text = std::move(value);
        text_kind = kind;
        number_spans = std::move(numbers);
        for (const auto& listener : listeners) listener(text);
    }

    /// Adds a listener called after every `set`; listeners live as long as the variable. A
    /// listener must not call `subscribe` itself.
    void subscribe(Listener listener) { listeners.push_back(std::move(listener)); }

  private:
    std::string text;
    TextKind text_kind = TextKind::Entry;
    std::vector<TextSpan> number_spans;
    std::vector<Listener> listeners;
};

}  // namespace calc
