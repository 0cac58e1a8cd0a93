// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "engine/key_events.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "engine/number_text.h"
#include "engine/unicode_digits.h"
#include "math/math_error.h"
#include "math/math_lib.h"

namespace calc {
namespace {

constexpr std::string_view SYNTAX_ERROR = "Syntax Error";
constexpr std::string_view DIVIDE_BY_ZERO_MESSAGE = "Cannot divide by zero";
constexpr std::string_view TOO_HIGH_MESSAGE = "Result is too high";

constexpr std::string_view LN_PREFIX = "ln";
constexpr std::string_view ROOT_SIGN = "√";

constexpr std::array<std::string_view, 7> OPERATOR_TEXTS = {"!", "+", "-", "^", "x", "sqrt", "÷"};

bool is_operator(std::string_view token) {
    return std::ranges::find(OPERATOR_TEXTS, token) != OPERATOR_TEXTS.end();
}

// Each byte as it is written in superscript: "0".."9" and "." become their superscript
// forms (two or three bytes), every other byte stands for itself. Only ASCII bytes are
// replaced, and an ASCII byte is never part of a longer UTF-8 sequence, so the code
// points keep their number.
struct SuperscriptByte {
    std::array<char, 3> bytes;
    std::uint8_t size;
};

constexpr std::array<SuperscriptByte, 256> SUPERSCRIPT_BYTES = [] {
    std::array<SuperscriptByte, 256> table{};
    for (std::size_t b = 0; b < table.size(); ++b) table[b] = {{static_cast<char>(b), 0, 0}, 1};
    constexpr std::array<std::string_view, 11> forms = {"⁰", "¹", "²", "³", "⁴", "⁵",
                                                        "⁶", "⁷", "⁸", "⁹", "·"};
    for (std::size_t d = 0; d < forms.size(); ++d) {
        auto& entry = table[d < 10 ? '0' + d : '.'];
        entry.size = static_cast<std::uint8_t>(forms[d].size());
        for (std::size_t k = 0; k < forms[d].size(); ++k) entry.bytes[k] = forms[d][k];
    }
    return table;
}();

// The display is redrawn at every key, so this runs over the whole entry each time:
// three bytes are copied per input byte unconditionally and the output advances by the
// real length, which keeps the loop free of branches.
void append_superscript(std::string& out, std::string_view text) {
    const std::size_t start = out.size();
    out.resize(start + 3 * text.size());
    char* p = out.data() + start;
    for (const char c : text) {
        const SuperscriptByte& form = SUPERSCRIPT_BYTES[static_cast<unsigned char>(c)];
        std::memcpy(p, form.bytes.data(), form.bytes.size());
        p += form.size;
    }
    out.resize(static_cast<std::size_t>(p - out.data()));
}

// Bytes at the end of `text` that hold its last `count` code points, where the element
// written last starts at byte `last`. That element is the degree of a root and has
// exactly `count` code points, so only its own bytes are decoded; the whole text is
// decoded only for malformed UTF-8, whose bytes may join across the boundary.
std::size_t degree_bytes(std::string_view text, std::size_t last, std::size_t count) {
    if (code_point_count(text.substr(last)) == count) return text.size() - last;
    return tail_bytes(text, count);
}

// Runs one step of a command; a math failure shows the message of its kind through
// `error` and gives false, so no exception leaves the command.
template <typename Step>
bool guarded(ButtonPress& engine, Step&& step) {
    try {
        std::forward<Step>(step)();
        return true;
    } catch (const DivideByZero&) {
        engine.error(DIVIDE_BY_ZERO_MESSAGE);
    } catch (const Overflow&) {
        engine.error(TOO_HIGH_MESSAGE);
    } catch (const InvalidOperand&) {
        engine.error(SYNTAX_ERROR);
    }
    return false;
}

// The factorial operand: an exact integer as it is, a double truncated toward zero.
Number truncate_toward_zero(const Number& value) {
    if (value.is_exact()) return value;
    const double d = value.as_stored_double();
    if (std::isinf(d)) throw Overflow();
    if (std::isnan(d)) throw InvalidOperand();
    return Number::from_whole_double(std::trunc(d));
}

// The operators of the high-priority pass. A unary operator gets its operand twice.
struct HighOperation {
    std::string_view op;
    bool binary;
    Number (*apply)(const Number& left, const Number& right);
};

constexpr std::array<HighOperation, 5> HIGH_OPERATIONS = {{
    {"^", true, &MathLib::power},
    {"sqrt", true,
     [](const Number& degree, const Number& radicand) { return MathLib::root(radicand, degree); }},
    {"x", true, &MathLib::mul},
    {"÷", true, &MathLib::div},
    {"!", false,
     [](const Number& n, const Number&) { return MathLib::factorial(truncate_toward_zero(n)); }},
}};

struct Action {
    std::string_view identifier;
    void (*run)(ButtonPress&);
};

constexpr std::array<Action, 11> ACTIONS = {{
    {"AC", [](ButtonPress& e) { e.clear(); }},
    {"DEL", [](ButtonPress& e) { e.delete_(); }},
    {"=", [](ButtonPress& e) { e.equals(); }},
    {"+", [](ButtonPress& e) { e.store_operator("+"); }},
    {"-", [](ButtonPress& e) { e.store_operator("-"); }},
    {"x", [](ButtonPress& e) { e.store_operator("x"); }},
    {"÷", [](ButtonPress& e) { e.store_operator("÷"); }},
    {"^", [](ButtonPress& e) { e.store_operator("^"); }},
    {"sqrt", [](ButtonPress& e) { e.store_operator("sqrt"); }},
    {"x!", [](ButtonPress& e) { e.factorial(); }},
    {"ln", [](ButtonPress& e) { e.ln(); }},
}};

// Key symbols, then typed characters, and the button identifier each stands for.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> KEY_MAP_ENTRIES = {{
    {"Return", "="},
    {"BackSpace", "DEL"},
    {"Escape", "AC"},
    {"*", "x"},
    {"/", "÷"},
    {",", "."},
    {"^", "^"},
}};

// Typed characters that act as their own button besides the digit texts.
constexpr std::array<std::string_view, 3> TYPED_BUTTONS = {"+", "-", "."};

}  // namespace

ButtonPress::ButtonPress(ObservableText& display_var)
    : display_var(display_var), key_map(KEY_MAP_ENTRIES.begin(), KEY_MAP_ENTRIES.end()) {}

std::string ButtonPress::get() const { return display_var.get(); }

void ButtonPress::set(std::string value) { display_var.set(std::move(value)); }

void ButtonPress::set(const Number& value) { set(format_number(value)); }

void ButtonPress::clear() {
    tokens.clear();
    current.clear();
    pending_prefix.reset();
    set(std::string());
}

void ButtonPress::error(std::string_view message) {
    tokens.clear();
    current.clear();
    pending_prefix.reset();
    set(std::string(message));
}

void ButtonPress::delete_() {
    if (!current.empty()) {
        current.resize(current.size() - tail_bytes(current, 1));
    } else if (pending_prefix) {
        pending_prefix.reset();
    } else if (!tokens.empty()) {
        tokens.pop_back();
    }
    update_display();
}

void ButtonPress::append(std::string_view text) {
    current += text;
    update_display();
}

std::string ButtonPress::to_superscript(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    append_superscript(out, text);
    return out;
}

void ButtonPress::update_display() {
    // The working list is the tokens, then "ln" when pending, then `current` when not
    // empty; it is read in place rather than copied.
    const std::size_t with_prefix = tokens.size() + (pending_prefix ? 1 : 0);
    const std::size_t count = with_prefix + (current.empty() ? 0 : 1);
    auto element = [&](std::size_t i) -> std::string_view {
        if (i < tokens.size()) return tokens[i];
        if (i < with_prefix) return LN_PREFIX;
        return current;
    };

    // A superscript digit takes at most three bytes, the radical sign three.
    std::size_t capacity = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view t = element(i);
        capacity += t.size();
        if (t == "^" && i + 1 < count) capacity += 2 * element(i + 1).size();
        if (t == "sqrt" && i > 0) capacity += 2 * element(i - 1).size() + ROOT_SIGN.size();
    }
    std::string text;
    text.reserve(capacity);

    // `last` is where the element written last begins: the degree of a root is always
    // that element, so taking it back scans only its own bytes.
    std::size_t last = 0;
    std::size_t i = 0;
    while (i < count) {
        const std::string_view t = element(i);
        const bool has_next = i + 1 < count;
        if (t == "^" && has_next) {
            last = text.size();
            append_superscript(text, element(i + 1));
            i += 2;
        } else if (t == "sqrt" && i > 0 && has_next) {
            const std::string_view degree = element(i - 1);
            text.resize(text.size() - degree_bytes(text, last, code_point_count(degree)));
            append_superscript(text, degree);
            text += ROOT_SIGN;
            last = text.size();
            text += element(i + 1);
            i += 2;
        } else {
            last = text.size();
            text += t;
            i += 1;
        }
    }
    set(std::move(text));
}

bool ButtonPress::resolve_prefix() {
    if (pending_prefix != LN_PREFIX) return true;
    if (current.empty()) {
        error();
        return false;
    }
    std::string logarithm;
    const bool resolved = guarded(
        *this, [&] { logarithm = format_number(MathLib::ln(Number(parse_number(current)))); });
    if (!resolved) return false;
    current = std::move(logarithm);
    pending_prefix.reset();
    return true;
}

void ButtonPress::store_operator(std::string_view op) {
    if (current.empty() && op == "-") {
        append("-");
        return;
    }
    if (current.empty()) {
        error();
        return;
    }
    if (!resolve_prefix()) return;
    tokens.push_back(std::move(current));
    tokens.emplace_back(op);
    current.clear();
    update_display();
}

void ButtonPress::factorial() {
    if (current.empty()) {
        error();
        return;
    }
    if (!resolve_prefix()) return;
    tokens.push_back(std::move(current));
    tokens.emplace_back("!");
    current.clear();
    update_display();
}

void ButtonPress::ln() {
    if (pending_prefix) {
        error();
        return;
    }
    if (!current.empty()) {
        tokens.push_back(std::move(current));
        current.clear();
    }
    pending_prefix = std::string(LN_PREFIX);
    update_display();
}

void ButtonPress::equals() {
    if (!current.empty() || pending_prefix) {
        if (!resolve_prefix()) return;
        tokens.push_back(std::move(current));
        current.clear();
    }
    if (tokens.empty()) return;

    // A lone minus committed as the first number negates the number after it.
    if (tokens.front() == "-") {
        if (tokens.size() == 1) {
            error();
            return;
        }
        const bool negated =
            guarded(*this, [&] { tokens[1] = format_number(Number(-parse_number(tokens[1]))); });
        if (!negated) return;
        tokens.erase(tokens.begin());
    }

    ParsedTokens parsed;
    if (!guarded(*this, [&] { parsed = parse_tokens(); })) return;
    if (!evaluate_high_priority_operations(parsed.numbers, parsed.operators)) return;
    std::string text;
    const bool evaluated = guarded(*this, [&] {
        text = format_number(
            round_result(evaluate_low_priority_operations(parsed.numbers, parsed.operators)));
    });
    if (!evaluated) return;

    set(text);
    tokens.clear();
    current = std::move(text);
    pending_prefix.reset();
}

ButtonPress::ParsedTokens ButtonPress::parse_tokens() const {
    ParsedTokens parsed;
    for (const std::string& token : tokens) {
        if (is_operator(token)) {
            parsed.operators.push_back(token);
        } else if (!token.empty()) {
            parsed.numbers.emplace_back(parse_number(token));
        }
    }
    return parsed;
}

bool ButtonPress::evaluate_high_priority_operations(std::vector<Number>& numbers,
                                                    std::vector<std::string>& operators) {
    std::size_t i = 0;
    while (i < operators.size()) {
        const auto operation = std::ranges::find(HIGH_OPERATIONS, operators[i], &HighOperation::op);
        if (operation == HIGH_OPERATIONS.end()) {  // "+" and "-" wait for the next pass
            ++i;
            continue;
        }
        // Operands pair with operators by index, so a number without an operator after
        // it shifts the pairing and may leave an operator without its operand.
        const std::size_t right = operation->binary ? i + 1 : i;
        if (right >= numbers.size()) {
            error();
            return false;
        }
        Number result;
        if (!guarded(*this, [&] { result = operation->apply(numbers[i], numbers[right]); })) {
            return false;
        }
        numbers[i] = std::move(result);
        if (right != i) numbers.erase(numbers.begin() + static_cast<std::ptrdiff_t>(right));
        operators.erase(operators.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return true;
}

Number ButtonPress::evaluate_low_priority_operations(
    const std::vector<Number>& numbers, const std::vector<std::string>& operators) const {
    if (numbers.empty()) return Number(0.0);
    Number result = numbers[0];
    for (std::size_t i = 0; i < operators.size() && i + 1 < numbers.size(); ++i) {
        if (operators[i] == "+") {
            result = MathLib::add(result, numbers[i + 1]);
        } else if (operators[i] == "-") {
            result = MathLib::sub(result, numbers[i + 1]);
        }
    }
    return result;
}

void ButtonPress::on_button(std::string_view text) {
    for (const Action& action : ACTIONS) {
        if (action.identifier == text) {
            action.run(*this);
            return;
        }
    }
    append(text);
}

void ButtonPress::on_key(const KeyEvent& event) {
    auto mapped = key_map.find(event.keysym);
    if (mapped == key_map.end()) mapped = key_map.find(event.text);
    if (mapped != key_map.end()) {
        on_button(mapped->second);
        return;
    }
    const bool typed_button = std::ranges::find(TYPED_BUTTONS, event.text) != TYPED_BUTTONS.end();
    if (typed_button || (!event.text.empty() && is_digit_text(event.text))) {
        on_button(event.text);
    }
}

}  // namespace calc
