// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "engine/key_events.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <utility>

#include "engine/display_renderer.h"
#include "engine/number_text.h"
#include "engine/unicode_digits.h"
#include "text/utf8.h"
#include "math/math_lib.h"

namespace calc {
namespace {

/// The identifier of the decimal point, typed into the number like a digit.
constexpr std::string_view POINT = ".";

// Key symbols, then typed characters, and the button identifier each stands for.
constexpr auto KEY_MAP_ENTRIES = std::to_array<std::pair<std::string_view, std::string_view>>({
    {"Return", identifier(Command::Equals)},
    {"BackSpace", identifier(Command::Delete)},
    {"Escape", identifier(Command::Clear)},
    {"*", identifier(Operator::Multiply)},
    {"/", identifier(Operator::Divide)},
    {",", POINT},
    {"^", identifier(Operator::Power)},
});

// Typed characters that act as their own button besides the digit texts.
constexpr auto TYPED_BUTTONS = std::to_array<std::string_view>(
    {identifier(Operator::Add), identifier(Operator::Subtract), POINT});

}  // namespace

ButtonPress::ButtonPress(ObservableText& display_var)
    : display_var(display_var), key_map(KEY_MAP_ENTRIES.begin(), KEY_MAP_ENTRIES.end()) {}

std::string ButtonPress::get() const { return display_var.get(); }

void ButtonPress::set(std::string value) { write(std::move(value), TextKind::Entry); }

// Whatever is written here supersedes a redraw that type_text still owes. Without the reset, the
// redraw at the end of a paste would replace an error message with the drawing of the emptied
// entry.
void ButtonPress::write(std::string text, TextKind kind, std::vector<TextSpan> numbers) {
    redraw_waits = false;
    display_var.set(std::move(text), kind, std::move(numbers));
}

void ButtonPress::set(const Number& value) { set(format_number(value)); }

// The span leaves out the sign, so "-12" gets bytes 1 to 3. The text is copied to both variables
// before it moves into the entry, where it becomes the number being typed: a digit entered next
// extends the result, and an operator takes it as left operand.
void ButtonPress::show_result(std::string text) {
    std::vector<TextSpan> numbers;
    const std::size_t sign = text.starts_with('-') ? 1 : 0;
    if (text.size() > sign) numbers.push_back({sign, text.size()});
    write(text, TextKind::Result, numbers);
    outcome_var.set(text, TextKind::Result, std::move(numbers));
    entry.set_result(std::move(text));
}

void ButtonPress::clear() {
    entry.clear();
    set(std::string());
}

// The entry is emptied but the message stays on display until the next write, so the key after an
// error starts a new expression.
void ButtonPress::error(std::string_view message) {
    entry.clear();
    write(std::string(message), TextKind::Message);
    outcome_var.set(std::string(message), TextKind::Message);
}

void ButtonPress::delete_() {
    entry.delete_last();
    update_display();
}

void ButtonPress::append(std::string_view text) {
    entry.append(text);
    update_display();
}

void ButtonPress::update_display() {
    // Drawing the entry costs its length, so a long paste drawn at every character would
    // cost the square of its length.
    if (typing_text) {
        // The display keeps its old text meanwhile; type_text draws once at the end if the flag is
        // still set.
        redraw_waits = true;
        return;
    }
    std::vector<TextSpan> numbers;
    std::string text = render_display(entry, numbers);
    write(std::move(text), TextKind::Entry, std::move(numbers));
}

// True means that no prefix is pending any more, not that a number exists: with no prefix it
// returns at once, even when nothing is typed. On false the failure has already been reported and
// the caller only has to stop.
bool ButtonPress::resolve_prefix() {
    if (entry.pending_prefix() != LN_PREFIX) return true;
    if (entry.current().empty()) {
        error();
        return false;
    }
    std::string logarithm;
    if (const auto failure = evaluation::failure_of([&] {
            logarithm = format_number(MathLib::ln(Number(parse_number(entry.current()))));
        })) {
        fail(*failure);
        return false;
    }
    // Reached only when the logarithm was computed and formatted, so a failure never leaves a
    // half-changed number behind.
    entry.set_current(std::move(logarithm));
    entry.drop_prefix();
    return true;
}

void ButtonPress::store_operator(std::string_view op) {
    const std::optional<Operator> found = find_operator(op);
    assert(found && info(*found).arity == Arity::Binary);
    store(*found);
}

void ButtonPress::store(Operator op) {
    // With no number typed, a minus is the sign of the next one: after "5" and a multiplication,
    // "-" and "3" build the operand "-3". With a number present it is the binary operator.
    if (entry.current().empty() && op == Operator::Subtract) {
        append(info(op).text);
        return;
    }
    commit_with_operator(op);
}

void ButtonPress::factorial() { commit_with_operator(Operator::Factorial); }

void ButtonPress::commit_with_operator(Operator op) {
    if (entry.current().empty()) {
        error();
        return;
    }
    // The logarithm is resolved before the commit, so it binds tighter than the operator: ln, "5",
    // power, "2" squares the logarithm of 5.
    if (!resolve_prefix()) return;
    entry.commit_with(info(op).text);
    update_display();
}

void ButtonPress::ln() {
    // The prefix stays pending until an operator or equals resolves it, so a second ln is an error
    // even after an operand was typed.
    if (entry.pending_prefix()) {
        error();
        return;
    }
    // A lone "-" is committed too. For ln of 2 after "-", the tokens become "-" and the
    // logarithm's text, which negate_leading_minus joins in equals().
    if (!entry.current().empty()) entry.commit_number();
    entry.start_prefix();
    update_display();
}

void ButtonPress::equals() {
    if (!entry.current().empty() || entry.pending_prefix()) {
        // A prefix without a number fails here, which guarantees commit_number the non-empty
        // number it requires.
        if (!resolve_prefix()) return;
        entry.commit_number();
    }
    // Equals on an empty entry does nothing, and negate_leading_minus needs at least one token.
    if (entry.tokens().empty()) return;

    // Must precede parsing, because it rewrites the tokens in place: "-", "2" become "-2". Parsed
    // first, the "-" would count as an operator.
    if (const auto failure = evaluation::negate_leading_minus(entry.tokens_to_evaluate())) {
        fail(*failure);
        return;
    }
    ParsedTokens parsed;
    if (const auto failure = evaluation::failure_of([&] { parsed = parse_tokens(); })) {
        fail(*failure);
        return;
    }
    if (!evaluate_high_priority_operations(parsed.numbers, parsed.operators)) return;
    std::string text;
    // Applying the remaining operators can throw as well, so the calculation, rounding and
    // formatting all run inside failure_of.
    if (const auto failure = evaluation::failure_of([&] {
            text = format_number(
                round_result(evaluate_low_priority_operations(parsed.numbers, parsed.operators)));
        })) {
        fail(*failure);
        return;
    }
    show_result(std::move(text));
}

ParsedTokens ButtonPress::parse_tokens() const { return evaluation::parse_tokens(entry.tokens()); }

// Both lists shrink in place to what the low-priority pass needs. After false they are only partly
// processed and must not be used.
bool ButtonPress::evaluate_high_priority_operations(std::vector<Number>& numbers,
                                                    std::vector<Operator>& operators) {
    if (const auto failure = evaluation::apply_high_priority(numbers, operators)) {
        fail(*failure);
        return false;
    }
    return true;
}

Number ButtonPress::evaluate_low_priority_operations(const std::vector<Number>& numbers,
                                                     const std::vector<Operator>& operators) const {
    return evaluation::apply_low_priority(numbers, operators);
}

void ButtonPress::run(const CommandName& command) {
    switch (command.command) {
        case Command::Clear:
            return clear();
        case Command::Delete:
            return delete_();
        case Command::Equals:
            return equals();
        case Command::Ln:
            return ln();
        case Command::EnterOperator:
            if (info(command.op).arity == Arity::Unary) return commit_with_operator(command.op);
            return store(command.op);
    }
}

void ButtonPress::on_button(std::string_view text) {
    if (const CommandName* command = find_command(text)) {
        run(*command);
    } else {
        append(text);
    }
}

void ButtonPress::type_text(std::string_view text) {
    typing_text = true;
    while (!text.empty()) {
        const std::string_view rest = text;
        const char32_t c = next_code_point(text);
        if (c == U'\r' || c == U'\n') {
            // "\r\n" counts as one Return; otherwise the "\n" would run equals a second time on
            // the result.
            if (c == U'\r' && text.starts_with('\n')) text.remove_prefix(1);
            on_key({"Return", "\r"});
        } else {
            // next_code_point has advanced `text`, so the difference in size is the byte length of
            // the character just read.
            on_key({"", std::string(rest.substr(0, rest.size() - text.size()))});
        }
    }
    // Cleared before the redraw, which update_display would otherwise postpone again. After
    // "1+2\n" no redraw waits, so the result stays as show_result wrote it.
    typing_text = false;
    if (redraw_waits) update_display();
}

void ButtonPress::on_key(const KeyEvent& event) {
    auto mapped = key_map.find(event.keysym);
    // Characters from type_text carry no key symbol and are matched here by their text, so a
    // pasted "," becomes the decimal point.
    if (mapped == key_map.end()) mapped = key_map.find(event.text);
    if (mapped != key_map.end()) {
        on_button(mapped->second);
        return;
    }
    const bool typed_button = std::ranges::find(TYPED_BUTTONS, event.text) != TYPED_BUTTONS.end();
    // Other text is dropped: pasting "1a2" enters "12".
    if (typed_button || is_digit_text(event.text)) on_button(event.text);
}

}  // namespace calc
