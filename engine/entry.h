// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace calc {

/// The text of a pending natural logarithm, as it stands in the entry and the display.
inline constexpr std::string_view LN_PREFIX = "ln";

/// The expression being built: the committed tokens, a pending prefix function and the
/// number being typed.
///
/// Token texts are number texts or operator texts, never empty: a number is committed only
/// from a non-empty `current`, and every operator token follows the number committed with
/// it, so the list never begins with an operator token. The pending prefix belongs after
/// all tokens and before `current`. Nothing here validates a number text.
class Entry {
  public:
    /// The number text being typed; empty when there is none.
    const std::string& current() const noexcept { return current_text; }
    /// The committed number and operator texts, oldest first.
    const std::vector<std::string>& tokens() const noexcept { return token_texts; }
    /// "ln" while a natural logarithm waits for its operand; nothing otherwise.
    const std::optional<std::string>& pending_prefix() const noexcept { return prefix; }

    void clear() noexcept;
    void append(std::string_view text) { current_text += text; }
    /// Removes the last element: one code point of the number being typed, else the pending
    /// prefix, else the last token whole; nothing when the entry is empty.
    void delete_last();
    void set_current(std::string text) noexcept { current_text = std::move(text); }
    /// Commits the number being typed as a number token; the number being typed is then
    /// empty.
    /// @pre current() is not empty.
    void commit_number();
    /// Commits the number being typed, then `op` after it as an operator token; `op` is a
    /// token text, such as "+" or "!", not a button identifier.
    /// @pre current() is not empty.
    void commit_with(std::string_view op);
    void start_prefix() { prefix = std::string(LN_PREFIX); }
    void drop_prefix() noexcept { prefix.reset(); }
    /// The tokens, for evaluation, which may change them in place (a leading minus).
    std::vector<std::string>& tokens_to_evaluate() noexcept { return token_texts; }
    /// Leaves a result as the number being typed, with no tokens and no prefix.
    void set_result(std::string text) noexcept;

  private:
    std::string current_text;
    std::vector<std::string> token_texts;
    std::optional<std::string> prefix;
};

}  // namespace calc
