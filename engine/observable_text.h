// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace calc {

/// A text variable that tells its listeners each time it is written.
///
/// Holds UTF-8 text. Every `set` notifies, also when the text is unchanged, so a view
/// bound to it always shows the last text written.
class ObservableText {
  public:
    /// Called with the text after each `set`.
    using Listener = std::function<void(const std::string&)>;

    /// The text held now.
    /// @return the UTF-8 text; empty until the first `set`
    const std::string& get() const noexcept { return text; }

    /// Replaces the text and calls every listener with it, in the order they were added.
    /// @param value the new UTF-8 text
    void set(std::string value) {
        text = std::move(value);
        for (const auto& listener : listeners) listener(text);
    }

    /// Adds a listener called after every `set`; listeners live as long as the variable.
    /// @param listener the function to call; it must not call `subscribe` itself
    void subscribe(Listener listener) { listeners.push_back(std::move(listener)); }

  private:
    std::string text;
    std::vector<Listener> listeners;
};

}  // namespace calc
