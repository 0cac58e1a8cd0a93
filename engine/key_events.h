// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/commands.h"
#include "engine/entry.h"
#include "engine/evaluator.h"
#include "engine/key_event.h"
#include "engine/messages.h"
#include "engine/observable_text.h"
#include "engine/operators.h"
#include "math/number.h"

namespace calc {

/// The calculator engine: holds the entry, turns buttons and keys into edits, renders
/// the display text and evaluates the expression.
///
/// The engine is the only writer of the display variable and never reads it back. No
/// failure leaves a command: each shows its message through `error`. The work is done by
/// the entry (entry.h), the display renderer (display_renderer.h) and the evaluator
/// (evaluator.h); this class holds the commands that tie them to the display.
class ButtonPress {
  public:
    /// The entry as it stands, for inspection.
    struct State {
        /// The number being typed; empty when there is none.
        std::string current;
        /// The committed tokens, oldest first.
        std::vector<std::string> tokens;
        /// "ln" while a natural logarithm waits for its operand; nothing otherwise.
        std::optional<std::string> pending_prefix;
    };

    /// Creates an engine with an empty entry; writes nothing to the display yet.
    /// `display_var` must outlive the engine.
    explicit ButtonPress(ObservableText& display_var);

    // Entry state and display.

    /// The display text as it stands now; the commands never read it.
    std::string get() const;
    /// Writes a text to the display as an entry without numbers; the entry stays as it is.
    void set(std::string value);
    /// Writes a number to the display as `format_number` writes it; the entry stays as it
    /// is.
    void set(const Number& value);
    /// Empties the entry and blanks the display.
    void clear();
    /// Empties the entry and shows a message.
    void error(std::string_view message = SYNTAX_ERROR);
    /// The DEL command ("delete" is a C++ keyword, hence the trailing underscore): removes
    /// the last character of the number being typed, else a pending prefix, else the last
    /// token; then redraws.
    void delete_();
    /// Adds text unchanged at the end of the number being typed and redraws; the text is
    /// not checked, so evaluation reads it or fails with "Syntax Error".
    void append(std::string_view text);
    /// Renders the entry as the display text; changes no state.
    void update_display();

    // Operator and function entry.

    /// Applies a pending natural logarithm to the number being typed, which becomes the
    /// text of the logarithm; without a pending logarithm nothing changes.
    /// @return false when it has shown "Syntax Error" and emptied the entry: the number is
    ///         missing, unreadable, zero or negative; true otherwise
    bool resolve_prefix();
    /// Commits the number being typed, its pending logarithm applied first, with a binary
    /// operator of OPERATORS, and redraws. A "-" on an empty number starts a negative
    /// number instead; any other operator there shows "Syntax Error".
    /// @pre `op` is the token text of a binary operator of OPERATORS.
    void store_operator(std::string_view op);
    /// Commits the number being typed, its pending logarithm applied first, with the
    /// postfix factorial "!", and redraws; an empty number shows "Syntax Error".
    void factorial();
    /// Starts a pending natural logarithm for the number typed next, committing the number
    /// being typed first, and redraws; a second pending logarithm shows "Syntax Error".
    void ln();

    // Evaluation.

    /// Evaluates the entry and shows the result (`round_result`), which becomes the number
    /// being typed. An empty entry leaves the display as it is; a failure shows its
    /// message and empties the entry.
    void equals();

    // Command dispatch.

    /// Runs the command of a button identifier (COMMANDS); any other text is appended.
    void on_button(std::string_view text);
    /// Turns a key press into a button identifier and runs it, or ignores it: the key
    /// symbol is looked up first, then the typed text; typed digits of any script, "+", "-"
    /// and "." act as their buttons.
    void on_key(const KeyEvent& event);

    /// Types a text as its keys would, as a paste does: each line end (LF, CR or CR LF) is
    /// Return, and every other character is a key that types it, without a key symbol (so
    /// "*" is "x", a tab is ignored). An edit is drawn once, after the last character; each
    /// result and message is shown and told as it comes, as when typed.
    void type_text(std::string_view text);

    /// The outcomes: written, after the display, with each result of "=" and each message;
    /// never with an edit. A screen reader is told these as messages of their own.
    ObservableText& outcomes() noexcept { return outcome_var; }

    /// The entry as it stands, for tests and tools.
    State state() const { return {entry.current(), entry.tokens(), entry.pending_prefix()}; }

  private:
    void run(const CommandName& command);
    /// Writes the display; while `type_text` runs, redraws of the entry wait for its end.
    void write(std::string text, TextKind kind, std::vector<TextSpan> numbers = {});
    /// Shows a result and tells it as an outcome; it becomes the number being typed.
    void show_result(std::string text);
    void store(Operator op);
    /// Commits the number being typed, its pending logarithm applied first, with an
    /// operator token, and redraws; an empty number shows "Syntax Error" instead.
    void commit_with_operator(Operator op);
    void fail(Failure failure) { error(message(failure)); }
    /// Splits the tokens into numbers and operators.
    /// @throws InvalidOperand when a number token cannot be read.
    ParsedTokens parse_tokens() const;
    /// Applies the operators of `Priority::High` left to right, in place.
    /// @return false when it has shown a message.
    bool evaluate_high_priority_operations(std::vector<Number>& numbers,
                                           std::vector<Operator>& operators);
    /// Applies the operators of `Priority::Low` left to right; changes neither list.
    /// @throws Overflow when an exact integer without nearest double meets a double.
    Number evaluate_low_priority_operations(const std::vector<Number>& numbers,
                                            const std::vector<Operator>& operators) const;

    ObservableText& display_var;
    ObservableText outcome_var;
    bool typing_text = false;
    bool redraw_waits = false;
    Entry entry;
    const std::map<std::string, std::string, std::less<>> key_map;
};

}  // namespace calc
