// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "engine/key_events.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/display_renderer.h"
#include "engine/key_event.h"
#include "engine/observable_text.h"
#include "engine/unicode_digits.h"

namespace calc {
namespace {

// Drives a ButtonPress engine with button and key sequences and checks the text it shows, the
// entry it keeps and the outcomes it reports. A sequence is usually written as blank-separated
// text, which presses turns into steps and name_of into a test name; small builders wrap both in a
// Case together with the expected state. run feeds the steps one at a time and checks the token
// list after each, so a sequence can fail midway even when it ends well. Other tests subscribe to
// the display or to the outcomes to count writes and see their order. The display must be built
// before its engine and outlive it.
constexpr std::string_view SYNTAX_ERROR = "Syntax Error";
constexpr std::string_view DIVIDE_BY_ZERO = "Cannot divide by zero";
constexpr std::string_view TOO_HIGH = "Result is too high";

// Expected values for `Entry::pending_prefix`: NONE means that no logarithm is waiting for its
// argument, LN that one is.
const std::optional<std::string> NONE;
const std::optional<std::string> LN = "ln";

/// One input: a button identifier for `on_button` or a key press for `on_key`.
using Step = std::variant<std::string, KeyEvent>;

/// The entry expected after a sequence.
struct Entry {
    // Numbers and operators already committed, in typing order. Operators stand here under their
    // token text, which can differ from the button's: the button "x!" commits "!".
    std::vector<std::string> tokens;
    // A logarithm that still waits for its argument to be complete. After "5 ln 2" the tokens are
    // {"5"}, the prefix is "ln" and the current text is "2".
    std::optional<std::string> pending_prefix;
    // The number still being typed; empty right after an operator. DEL shortens this text by a
    // character, whereas a committed number is removed whole.
    std::string current;
};

// One row of a table. Display and entry are both needed because different entries can look alike:
// "2 + DEL 3" shows "23" but holds the token "2" and the current text "3".
struct Case {
    // Becomes part of the GoogleTest name, so it must be unique within its table, not empty, and
    // made of ASCII letters, digits and underscores.
    std::string name;
    std::vector<Step> steps;
    std::string display;
    std::optional<Entry> entry;  // checked when set
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failure would print the raw bytes of the object.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Words that are one button as a whole, each with its spelling in a test name. A word that is not
// listed is typed code point by code point, so a new button of several characters must be added
// here, and so must one whose ASCII symbol is not allowed in a test name.
const std::map<std::string_view, std::string_view> COMMAND_WORDS = {
    {"AC", "ac"}, {"DEL", "del"}, {"=", "eq"},      {"+", "plus"},  {"-", "minus"}, {"x", "times"},
    {"÷", "div"}, {"^", "pow"},   {"sqrt", "root"}, {"x!", "fact"}, {"ln", "ln"}};

// Splits text into its code points, each one typed key.
std::vector<std::string> code_points(std::string_view text) {
    // next_code_point shortens the view it is given, so the bytes it consumed are the difference
    // in size before and after. For "٣" that is two bytes, which stay together as one key.
    std::vector<std::string> out;
    while (!text.empty()) {
        const std::string_view before = text;
        next_code_point(text);
        out.emplace_back(before.substr(0, before.size() - text.size()));
    }
    return out;
}

// Button identifiers written with blanks between them; the digits and points of one
// number are written together ("27" stands for the keys 2 and 7).
std::vector<Step> presses(std::string_view keys) {
    // "12 + 3" becomes the four steps "1", "2", "+" and "3".
    std::vector<Step> steps;
    std::size_t start = 0;
    while (start < keys.size()) {
        std::size_t end = keys.find(' ', start);
        if (end == std::string_view::npos) end = keys.size();
        const std::string_view word = keys.substr(start, end - start);
        // The whole word is looked up before it is split; otherwise "sqrt" would be typed as the
        // four letters s, q, r and t.
        if (COMMAND_WORDS.contains(word)) {
            steps.emplace_back(std::string(word));
        } else {
            for (std::string& key : code_points(word)) steps.emplace_back(std::move(key));
        }
        // Skips the blank. After the last word this lands one past the end, which ends the loop;
        // two blanks in a row give an empty word, which adds no step.
        start = end + 1;
    }
    return steps;
}

// A row name read off the keys: "2 ^ 1.5 =" gives "2_pow_1p5_eq".
std::string name_of(std::string_view keys) {
    // Splits the keys just as presses does, so two rows of one table with different keys normally
    // get different names. The same keys twice in one table would give a duplicate name, which
    // GoogleTest refuses.
    std::string name;
    std::size_t start = 0;
    while (start < keys.size()) {
        std::size_t end = keys.find(' ', start);
        if (end == std::string_view::npos) end = keys.size();
        const std::string_view word = keys.substr(start, end - start);
        if (!name.empty()) name += '_';
        if (auto it = COMMAND_WORDS.find(word); it != COMMAND_WORDS.end()) {
            name += it->second;
        } else {
            for (const std::string& key : code_points(word)) {
                if (key == ".") {
                    name += 'p';
                } else if (key.size() == 1) {
                    // One-byte keys are copied as they are, which suits digits and letters; ASCII
                    // operators do not get here because COMMAND_WORDS holds them.
                    name += key;
                } else {
                    // A copy, because next_code_point consumes its argument. A key outside ASCII
                    // is named by its number: "1² DEL" becomes "1u00b2_del".
                    std::string_view rest = key;
                    // Large enough for "u", the eight hexadecimal digits of any 32-bit value and
                    // the closing zero.
                    char hex[16];
                    std::snprintf(hex, sizeof hex, "u%04x",
                                  static_cast<unsigned>(next_code_point(rest)));
                    name += hex;
                }
            }
        }
        start = end + 1;
    }
    // An empty key sequence still needs a name, since GoogleTest does not accept an empty one.
    return name.empty() ? "nothing" : name;
}

// Without an entry the row checks the display alone. Passing `Entry{}` is different: it demands
// that tokens, prefix and current text are all empty.
Case row(std::string_view keys, std::string_view display, std::optional<Entry> entry = {}) {
    return {name_of(keys), presses(keys), std::string(display), std::move(entry)};
}

// A row that ends with a shown result, which is also the number being typed.
Case result(std::string_view keys, std::string_view display) {
    // The result text is expected as the current text with no tokens before it, which is why
    // typing goes on from it: "2 + 3 = 1" ends with "51".
    return row(keys, display, Entry{{}, NONE, std::string(display)});
}

// A row that ends with a message, which leaves the entry empty.
Case message(std::string_view keys, std::string_view text) { return row(keys, text, Entry{}); }

// A row that ends with key presses after some button presses.
Case keyed(std::string name, std::string_view keys, std::vector<KeyEvent> events,
           std::string_view display, std::optional<Entry> entry = {}) {
    // The button presses set up an entry and the key events follow them through `on_key`. The name
    // is given by hand because name_of knows only button words, not key symbols.
    std::vector<Step> steps = presses(keys);
    for (KeyEvent& event : events) steps.emplace_back(std::move(event));
    return {std::move(name), std::move(steps), std::string(display), std::move(entry)};
}

// A row of button identifiers passed exactly as written.
Case pressed(std::string name, const std::vector<std::string>& identifiers,
             std::string_view display, std::optional<Entry> entry = {}) {
    // The identifiers bypass presses, so "12" reaches the engine as one identifier instead of two
    // keys, and "ac" is passed on even though no button has that name.
    return {std::move(name), std::vector<Step>(identifiers.begin(), identifiers.end()),
            std::string(display), std::move(entry)};
}

// "-" is left out on purpose: a minus typed where a number may begin can be committed by itself,
// as in "- ln 5", whose tokens are {"-"}. Factorial appears as its token "!", not as its button
// "x!".
const std::set<std::string> OPERATORS_AFTER_A_NUMBER = {"+", "x", "÷", "^", "sqrt", "!"};

// Runs the steps, checking after each one that the entry keeps its shape.
void run(ButtonPress& engine, const std::vector<Step>& steps) {
    // A failed ASSERT returns from this function only, so the calling test still goes on to its
    // own comparisons. The step index in the message tells which key broke the entry.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (const auto* identifier = std::get_if<std::string>(&steps[i])) {
            engine.on_button(*identifier);
        } else {
            engine.on_key(std::get<KeyEvent>(steps[i]));
        }
        // The state is fetched anew after each step, which catches a malformed token list that a
        // later key such as AC or "=" would clear away before the final comparison.
        const std::vector<std::string> tokens = engine.state().tokens;
        for (const std::string& token : tokens) {
            ASSERT_FALSE(token.empty()) << "empty token after step " << i;
        }
        // Operators follow the number committed with them; a lone "-" there is a number.
        ASSERT_TRUE(tokens.empty() || !OPERATORS_AFTER_A_NUMBER.contains(tokens.front()))
            << "tokens begin with an operator after step " << i;
    }
}

// GoogleTest builds a new fixture object for each row, so no entry or display text carries over
// from one row to the next.
class ButtonPressTest : public ::testing::TestWithParam<Case> {
  protected:
    // The locale belongs to the whole process. "C" fixes the decimal point of the C library's
    // number functions to ".", whatever was set earlier in the same run.
    static void SetUpTestSuite() { std::setlocale(LC_ALL, "C"); }

    // Must stay declared before the engine: members are built in declaration order and destroyed
    // in reverse, so the engine has a live display for its whole life.
    ObservableText display;
    ButtonPress engine{display};
};

TEST_P(ButtonPressTest, ShowsDisplayAndEntry) {
    const Case& c = GetParam();
    run(engine, c.steps);
    // EXPECT rather than ASSERT, so that a wrong display does not hide the entry, which often
    // tells where the sequence went wrong.
    EXPECT_EQ(display.get(), c.display);
    if (c.entry) {
        const ButtonPress::State state = engine.state();
        EXPECT_EQ(state.tokens, c.entry->tokens);
        EXPECT_EQ(state.pending_prefix, c.entry->pending_prefix);
        EXPECT_EQ(state.current, c.entry->current);
    }
}

std::string case_name(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

// Pairs typed keys with their drawn form. Exponents turn superscript as they are typed, but a
// root's degree does so only once the radicand begins: "3 sqrt" shows "3sqrt", and the following 8
// makes it "³√8". Rows give an Entry where the drawing is ambiguous: "2 ^ 3 ^ 2" shows "2³²", and
// only the tokens show that these are two powers. An operator after a logarithm replaces it by its
// value, so "ln 2 +" shows "0.6931471805599453+".
std::vector<Case> entry_display_cases() {
    return {
        row("AC", "", Entry{}),
        row("12", "12", Entry{{}, NONE, "12"}),
        row("-", "-", Entry{{}, NONE, "-"}),
        row("2 +", "2+", Entry{{"2", "+"}, NONE, ""}),
        row("2 + 3", "2+3", Entry{{"2", "+"}, NONE, "3"}),
        row("6 ÷ 2", "6÷2"),
        row("2 x 3", "2x3"),
        row("2 ^", "2^", Entry{{"2", "^"}, NONE, ""}),
        row("2 ^ 10", "2¹⁰"),
        row("2 ^ 2.5", "2²·⁵"),
        // The minus of a negative exponent stays on the line.
        row("2 ^ - 3", "2-³", Entry{{"2", "^"}, NONE, "-3"}),
        row("2 ^ 3 ^ 2", "2³²", Entry{{"2", "^", "3", "^"}, NONE, "2"}),
        row("2 ^ 10 x 3", "2¹⁰x3"),
        row("3 sqrt", "3sqrt", Entry{{"3", "sqrt"}, NONE, ""}),
        row("3 sqrt 8", "³√8", Entry{{"3", "sqrt"}, NONE, "8"}),
        row("1.5 sqrt 8", "¹·⁵√8"),
        row("12 sqrt 4096", "¹²√4096"),
        row("2 + 3 sqrt 8", "2+³√8"),
        row("2 x 3 sqrt 8", "2x³√8"),
        row("2 ^ 3 sqrt 8", "2³√8"),
        // The degree was written as a two-character exponent of five bytes.
        row("2 ^ 10 sqrt 8", "2¹⁰√8"),
        row("2 ^ 1.5 sqrt 8", "2¹·⁵√8"),
        // A degree of one two-byte character takes back one character, not two.
        row("2 + ٣ sqrt 8", "2+٣√8"),
        row("2 sqrt 16 sqrt 5", "²√¹⁶√5"),
        row("3 sqrt 8 + 1", "³√8+1"),
        row("5 x!", "5!", Entry{{"5", "!"}, NONE, ""}),
        row("5 x! 3", "5!3", Entry{{"5", "!"}, NONE, "3"}),
        row("ln", "ln", Entry{{}, LN, ""}),
        row("ln 2", "ln2", Entry{{}, LN, "2"}),
        row("5 ln 2", "5ln2", Entry{{"5"}, LN, "2"}),
        row("- ln 5", "-ln5", Entry{{"-"}, LN, "5"}),
        row("2 + ln 2", "2+ln2"),
        row("2 ^ ln", "2ln", Entry{{"2", "^"}, LN, ""}),
        row("2 ^ ln 5", "2ln5"),
        row("3 sqrt ln 5", "³√ln5"),
        row("2 + DEL 3", "23", Entry{{"2"}, NONE, "3"}),
        row("ln 2 +", "0.6931471805599453+"),
        row("2 ^ ln 1.00001 +", "2⁹·⁹⁹⁹⁹⁵⁰⁰⁰⁰³⁹⁸⁸⁴¹e-⁰⁶+",
            Entry{{"2", "^", "9.999950000398841e-06", "+"}, NONE, ""}),
    };
}
// The prefix keeps equal row names of different tables apart; "-", for instance, stands both here
// and in the OperatorEntry table.
INSTANTIATE_TEST_SUITE_P(EntryDisplay, ButtonPressTest, ::testing::ValuesIn(entry_display_cases()),
                         case_name);

// DEL works from the end backwards: first the current text by one character, then a waiting
// prefix, then one whole token. "2 + 3" loses "3", then "+", then "2". A number uncovered in this
// way stays a token and does not become the current text again, so the next DEL takes all of
// "123". A result can be edited like typed text, hence "in" from "inf", while DEL after a message
// clears it.
std::vector<Case> editing_cases() {
    return {
        row("DEL", "", Entry{}),
        row("2 + 3 DEL", "2+", Entry{{"2", "+"}, NONE, ""}),
        row("2 + 3 DEL DEL", "2", Entry{{"2"}, NONE, ""}),
        row("2 + 3 DEL DEL DEL", "", Entry{}),
        row("3 sqrt 8 DEL", "3sqrt"),
        row("3 sqrt 8 DEL DEL", "3", Entry{{"3"}, NONE, ""}),
        row("3 sqrt 8 DEL DEL DEL", "", Entry{}),
        row("5 ln 2 DEL", "5ln", Entry{{"5"}, LN, ""}),
        row("5 ln 2 DEL DEL", "5", Entry{{"5"}, NONE, ""}),
        row("5 ln 2 DEL DEL DEL", "", Entry{}),
        // A committed number goes whole.
        row("123 + DEL DEL", "", Entry{}),
        row("2 ^ 10 DEL", "2¹", Entry{{"2", "^"}, NONE, "1"}),
        // A two-byte character goes whole.
        row("1² DEL", "1", Entry{{}, NONE, "1"}),
        row("1.2.3", "1.2.3", Entry{{}, NONE, "1.2.3"}),
        row("5 x = DEL", "", Entry{}),
        row("5 x = 7", "7", Entry{{}, NONE, "7"}),
        row("2 + 3 = 1", "51", Entry{{}, NONE, "51"}),
        row("5 x! = DEL", "12", Entry{{}, NONE, "12"}),
        row("999 x! = = DEL", "in", Entry{{}, NONE, "in"}),
        row("2 + ln 5 AC", "", Entry{}),
        row("2 + ln 5 AC 7", "7", Entry{{}, NONE, "7"}),
        message("2 + ln ln", SYNTAX_ERROR),
    };
}
INSTANTIATE_TEST_SUITE_P(Editing, ButtonPressTest, ::testing::ValuesIn(editing_cases()), case_name);

// Shows which operators are accepted in which place. With no number before it "-" begins one, so
// in "5 - - 3" the first minus is the operator and the second belongs to "-3"; the other operators
// give a message there. An operator typed while a logarithm waits evaluates it at once, so "ln 0
// +" fails at the "+" without any "=".
std::vector<Case> operator_entry_cases() {
    return {
        row("-", "-", Entry{{}, NONE, "-"}),
        row("5 - - 3", "5--3", Entry{{"5", "-"}, NONE, "-3"}),
        row("- -", "--", Entry{{"-", "-"}, NONE, ""}),
        message("x", SYNTAX_ERROR),
        message("+", SYNTAX_ERROR),
        message("÷", SYNTAX_ERROR),
        message("^", SYNTAX_ERROR),
        message("sqrt", SYNTAX_ERROR),
        message("2 + x", SYNTAX_ERROR),
        row("3 x!", "3!", Entry{{"3", "!"}, NONE, ""}),
        message("3 x! +", SYNTAX_ERROR),
        message("x!", SYNTAX_ERROR),
        message("3 x! x!", SYNTAX_ERROR),
        row("5 ln", "5ln", Entry{{"5"}, LN, ""}),
        message("ln ln", SYNTAX_ERROR),
        message("ln 5 ln", SYNTAX_ERROR),
        row("ln -", "ln-", Entry{{}, LN, "-"}),
        row("ln 2 +", "0.6931471805599453+", Entry{{"0.6931471805599453", "+"}, NONE, ""}),
        row("ln 0.5 x", "-0.6931471805599453x", Entry{{"-0.6931471805599453", "x"}, NONE, ""}),
        row("ln 1 x!", "0.0!", Entry{{"0.0", "!"}, NONE, ""}),
        row("2 ^ ln 5 sqrt", "2¹·⁶⁰⁹⁴³⁷⁹¹²⁴³⁴¹⁰⁰³sqrt",
            Entry{{"2", "^", "1.6094379124341003", "sqrt"}, NONE, ""}),
        message("ln 0 +", SYNTAX_ERROR),
        message("ln - 5 +", SYNTAX_ERROR),
        message("ln - +", SYNTAX_ERROR),
        message("ln . +", SYNTAX_ERROR),
        message("ln 1.2.3 x!", SYNTAX_ERROR),
        message("ln +", SYNTAX_ERROR),
        message("ln x!", SYNTAX_ERROR),
        row("5 ln DEL", "5", Entry{{"5"}, NONE, ""}),
    };
}
INSTANTIATE_TEST_SUITE_P(OperatorEntry, ButtonPressTest,
                         ::testing::ValuesIn(operator_entry_cases()), case_name);

// Computes the exact decimal digits with GMP, independently of the engine; 999! has 2,565 of them,
// too many to write into a row.
std::string factorial_text(unsigned long n) {
    mpz_class value;
    mpz_fac_ui(value.get_mpz_t(), n);
    return value.get_str();
}

// Covers precedence, number formats and failures. Factorial binds looser than powers and products
// but tighter than sums: "2 x 3 x! =" is 6! = 720, while "2 + 3 x! =" is 2 + 6 = 8. Operators pair
// numbers by position, so "5 ln 2 x 3 =" multiplies 5 by 0.6931 and leaves the 3 over. A following
// calculation starts from the shown text, which is why 1 ÷ 3 shown as 0.3333 and then tripled
// gives 0.9999.
std::vector<Case> evaluation_cases() {
    // Each factor is just below 10^200, so the product near 10^400 exceeds the largest double,
    // about 1.8 × 10^308. It is expected as the result "inf", and only the factorial of it as a
    // message.
    const std::string nines(200, '9');
    const std::string product = nines + " x " + nines + " =";
    Case huge_product = result(product, "inf");
    // Replaces the name derived from the keys, which would spell out all 400 digits.
    huge_product.name = "two_hundred_digit_product";
    Case huge_factorial = message(product + " x! =", TOO_HIGH);
    huge_factorial.name = "two_hundred_digit_product_fact";

    return {
        result("2 + 3 x 4 =", "14"),
        result("2 x 3 ^ 2 =", "36"),
        result("2 + 2 ^ 3 x! =", "40322"),
        result("2 + 3 x! =", "8"),
        result("2 x 3 x! =", "720"),
        result("2 ^ 3 x! =", "40320"),
        result("25 x! =", "15511210043330985984000000"),
        // A double meets the exact factorial, so the sum is a double written out whole.
        result("2 + 25 x! =", "15511210043330986055303168"),
        result("25 x! = =", "15511210043330986055303168"),
        result("999 x! =", factorial_text(999)),
        // The shown 2,565 digits read back beyond the double range.
        result("999 x! = =", "inf"),
        result("3 x! - 2 =", "6"),
        result("5 ln 3 =", "5"),
        result("5 ln 2 x 3 =", "3.4657"),
        result("2 + DEL 3 =", "2"),
        result("- x DEL 5 =", "-5"),
        result("1 ÷ 3 =", "0.3333"),
        result("1 ÷ 3 = x 3 =", "0.9999"),
        result("2 + 3 = x 4 =", "20"),
        result("0.1 + 0.2 =", "0.3"),
        result("2 ^ 0.5 =", "1.4142"),
        result("3 sqrt 8 =", "2"),
        result("3 sqrt - 8 =", "-2"),
        // Just below -3, so it is rounded and keeps its point; read back it is whole.
        result("3 sqrt - 27 =", "-3.0"),
        result("3 sqrt - 27 = =", "-3"),
        result("0.5 sqrt 2 =", "4"),
        result("5 - - 3 =", "8"),
        result("ln 2 =", "0.6931"),
        result("- ln 2 =", "-0.6931"),
        // The lone minus is gone once it has negated its number, so "x" pairs with 3.
        result("- ln 2 x 3 =", "-2.0794"),
        result("5 + ln 2 =", "5.6931"),
        result("2.5 x! =", "2"),
        result("- .5 x! =", "1"),
        result("5 + =", "5"),
        result("007 + 1 =", "8"),
        result("٣٣ x 2 =", "66"),
        huge_product,
        huge_factorial,
        message("8 ÷ 0 =", DIVIDE_BY_ZERO),
        message("0 ^ - 1 =", DIVIDE_BY_ZERO),
        message("9 ^ 999 =", TOO_HIGH),
        message("1000 x! =", TOO_HIGH),
        message("2 + 999 x! =", TOO_HIGH),
        message("5 x =", SYNTAX_ERROR),
        message("- 1 x! =", SYNTAX_ERROR),
        message("2 sqrt - 4 =", SYNTAX_ERROR),
        message("0 sqrt 5 =", SYNTAX_ERROR),
        message("ln =", SYNTAX_ERROR),
        message("ln 0 =", SYNTAX_ERROR),
        message("- =", SYNTAX_ERROR),
        message("- x 5 =", SYNTAX_ERROR),
        message("- - 3 =", SYNTAX_ERROR),
        message(". =", SYNTAX_ERROR),
        message("1.2.3 =", SYNTAX_ERROR),
        // Superscript digits are typed like digits but are no decimal digits.
        message("1² =", SYNTAX_ERROR),
        message("999 x! = = DEL =", SYNTAX_ERROR),
        // A message stays through "=" on the emptied entry.
        message("8 ÷ 0 = =", DIVIDE_BY_ZERO),
    };
}
INSTANTIATE_TEST_SUITE_P(Evaluation, ButtonPressTest, ::testing::ValuesIn(evaluation_cases()),
                         case_name);

// Builds a key press from its symbol and the text it types. Both matter: Return and KP_Enter type
// the same carriage return, yet only Return evaluates.
KeyEvent key(std::string keysym, std::string text) { return {std::move(keysym), std::move(text)}; }

// Keys and buttons follow different rules. `on_key` ignores text it does not know, such as "a" or
// the mixed "1a", though it takes several digits at once; `on_button` types any identifier that is
// not a command, so "ac" and "X" end up in the entry. Delete is ignored, unlike BackSpace.
std::vector<Case> keyboard_cases() {
    // The expected entry for ignored keys: the "2" typed before them, unchanged.
    const Entry two{{}, NONE, "2"};
    return {
        // The symbol is looked up before the typed carriage return.
        keyed("Return", "2 + 3", {key("Return", "\r")}, "5", Entry{{}, NONE, "5"}),
        keyed("KP_Enter", "2 + 3", {key("KP_Enter", "\r")}, "2+3", Entry{{"2", "+"}, NONE, "3"}),
        keyed("BackSpace", "2 + 3", {key("BackSpace", "\b")}, "2+"),
        keyed("Escape", "2 + 3", {key("Escape", "\x1b")}, "", Entry{}),
        // Both texts are in the map: the symbol wins.
        keyed("Escape_typing_asterisk", "2 + 3", {key("Escape", "*")}, "", Entry{}),
        keyed("asterisk", "2", {key("asterisk", "*")}, "2x"),
        keyed("KP_Multiply", "2", {key("KP_Multiply", "*")}, "2x"),
        keyed("slash", "2", {key("slash", "/")}, "2÷"),
        keyed("KP_Divide", "2", {key("KP_Divide", "/")}, "2÷"),
        keyed("comma", "2", {key("comma", ",")}, "2.", Entry{{}, NONE, "2."}),
        keyed("KP_Decimal_comma", "2", {key("KP_Decimal", ",")}, "2."),
        keyed("period", "2", {key("period", ".")}, "2."),
        keyed("KP_Decimal_period", "2", {key("KP_Decimal", ".")}, "2."),
        keyed("asciicircum", "2", {key("asciicircum", "^")}, "2^"),
        keyed("digit", "2", {key("7", "7")}, "27"),
        keyed("KP_7", "2", {key("KP_7", "7")}, "27"),
        keyed("plus", "2", {key("plus", "+")}, "2+", Entry{{"2", "+"}, NONE, ""}),
        keyed("KP_Add", "2", {key("KP_Add", "+")}, "2+"),
        keyed("minus", "2", {key("minus", "-")}, "2-", Entry{{"2", "-"}, NONE, ""}),
        keyed("KP_Subtract", "2", {key("KP_Subtract", "-")}, "2-"),
        keyed("minus_on_empty_entry", "", {key("minus", "-")}, "-", Entry{{}, NONE, "-"}),
        keyed("Devanagari_digit", "2", {key("U0969", "३")}, "2३"),
        keyed("superscript_digit", "2", {key("twosuperior", "²")}, "2²"),
        keyed("Arabic_Indic_digits_evaluate", "",
              {key("U0663", "٣"), key("U0663", "٣"), key("asterisk", "*"), key("2", "2"),
               key("Return", "\r")},
              "66"),
        keyed("several_typed_digits", "2", {key("VoidSymbol", "12")}, "212"),
        keyed("equal", "2", {key("equal", "=")}, "2", two),
        keyed("letter_x", "2", {key("x", "x")}, "2", two),
        keyed("exclam", "2", {key("exclam", "!")}, "2", two),
        keyed("space", "2", {key("space", " ")}, "2", two),
        keyed("Tab", "2", {key("Tab", "\t")}, "2", two),
        keyed("Delete", "2", {key("Delete", "\x7f")}, "2", two),
        keyed("Right", "2", {key("Right", "")}, "2", two),
        keyed("F1", "2", {key("F1", "")}, "2", two),
        keyed("KP_Home_without_Num_Lock", "2", {key("KP_Home", "")}, "2", two),
        keyed("typed_plus_minus_pair", "2", {key("VoidSymbol", "+-")}, "2", two),
        keyed("typed_digit_and_letter", "2", {key("VoidSymbol", "1a")}, "2", two),
        keyed("Shift_L_keeps_message", "5 x =", {key("Shift_L", "")}, "Syntax Error", Entry{}),
        pressed("lower_case_ac_is_typed", {"2", "ac"}, "2ac", Entry{{}, NONE, "2ac"}),
        pressed("capital_X_is_typed", {"2", "X"}, "2X", Entry{{}, NONE, "2X"}),
        pressed("whole_text_is_typed", {"12", "3.4"}, "123.4", Entry{{}, NONE, "123.4"}),
        pressed("empty_identifier_redraws", {"2", "+", ""}, "2+", Entry{{"2", "+"}, NONE, ""}),
        // Odd identifiers can leave an operator's text as a number token; it is read as
        // that operator. A lone "+" leaves no number, which evaluates to zero.
        pressed("operator_text_as_only_token", {"+x", "DEL", "="}, "0", Entry{{}, NONE, "0"}),
        pressed("factorial_text_as_only_token", {"!", "="}, "Syntax Error", Entry{}),
        pressed("factorial_text_after_number", {"3", "+", "DEL", "!", "="}, "6",
                Entry{{}, NONE, "6"}),
    };
}
INSTANTIATE_TEST_SUITE_P(Keyboard, ButtonPressTest, ::testing::ValuesIn(keyboard_cases()),
                         case_name);

struct SuperscriptCase {
    std::string name;
    std::string text;
    std::string superscript;
};

void PrintTo(const SuperscriptCase& c, std::ostream* os) { *os << c.name; }

// A fixture of its own because its parameter type differs from Case; it needs neither a display
// nor an engine.
class ButtonPressSuperscriptTest : public ::testing::TestWithParam<SuperscriptCase> {};

TEST_P(ButtonPressSuperscriptTest, ReplacesDigitsAndPointOnly) {
    const SuperscriptCase& c = GetParam();
    const std::string out = to_superscript(c.text);
    EXPECT_EQ(out, c.superscript);
    // Each replacement is one code point for one code point, although the bytes grow: "0" takes
    // one byte and "⁰" three. Counting bytes here would therefore fail.
    EXPECT_EQ(code_point_count(out), code_point_count(c.text));
}

// Signs, letters and digits of other scripts pass through, and text that is already superscript
// stays as it is. In "1e-05" the "e-" keeps to the line while the digits around it are raised.
INSTANTIATE_TEST_SUITE_P(
    Texts, ButtonPressSuperscriptTest,
    ::testing::Values(SuperscriptCase{"all_digits_and_point", "0123456789.", "⁰¹²³⁴⁵⁶⁷⁸⁹·"},
                      SuperscriptCase{"negative_decimal", "-2.5", "-²·⁵"},
                      SuperscriptCase{"exponent_form", "1e-05", "¹e-⁰⁵"},
                      SuperscriptCase{"letters", "ln", "ln"},
                      SuperscriptCase{"special", "-inf", "-inf"},
                      SuperscriptCase{"other_scripts_unchanged", "٣2²", "٣²²"},
                      SuperscriptCase{"empty", "", ""}),
    [](const ::testing::TestParamInfo<SuperscriptCase>& info) { return info.param.name; });

// The display must not change when the last step runs: no write at all.
struct SilentCase {
    std::string name;
    std::vector<Step> setup;
    // The one step that must not write. It is a Step, so it can be a button identifier or a key
    // press.
    Step last;
};

void PrintTo(const SilentCase& c, std::ostream* os) { *os << c.name; }

class ButtonPressSilentTest : public ::testing::TestWithParam<SilentCase> {};

TEST_P(ButtonPressSilentTest, LeavesDisplayUnwritten) {
    const SilentCase& c = GetParam();
    ObservableText display;
    int writes = 0;
    // Counts writes instead of comparing texts, because writing the same text again would leave
    // the display equal and go unnoticed.
    display.subscribe([&](const std::string&) { ++writes; });
    ButtonPress engine(display);
    run(engine, c.setup);
    const std::string before = display.get();
    const ButtonPress::State state = engine.state();
    // Drops the writes made by the setup, so that only those of the last step are counted.
    writes = 0;
    run(engine, {c.last});
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(display.get(), before);
    EXPECT_EQ(engine.state().tokens, state.tokens);
    EXPECT_EQ(engine.state().current, state.current);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ButtonPressSilentTest,
    ::testing::Values(SilentCase{"equals_on_new_engine", {}, std::string("=")},
                      SilentCase{"equals_after_message", presses("5 x ="), std::string("=")},
                      SilentCase{"KP_Enter", presses("2 + 3"), key("KP_Enter", "\r")},
                      SilentCase{"Shift_L_after_message", presses("8 ÷ 0 ="), key("Shift_L", "")},
                      SilentCase{"equal_key", presses("2"), key("equal", "=")},
                      SilentCase{"typed_letter", presses("2"), key("a", "a")}),
    [](const ::testing::TestParamInfo<SilentCase>& info) { return info.param.name; });

// Results and messages are outcomes, each written once and after the display shows it;
// edits, a result taken on by typing and an "=" that changes nothing are not.
TEST(ButtonPressOutcomeTest, ResultsAndMessagesOnly) {
    // Each row lists the outcomes in order. In "2 + 3 = 1 DEL x 2 AC" only the "5" is one: typing
    // 1 makes "51", DEL brings back "5", and neither that nor AC evaluates anything. In "= 2 ="
    // the first "=" meets an empty entry and reports nothing.
    const std::vector<std::pair<std::string_view, std::vector<std::string>>> cases = {
        {"1 2 + 3 =", {"15"}},
        {"8 ÷ 0 = 5 + 5 =", {std::string(DIVIDE_BY_ZERO), "10"}},
        {"2 + 3 = 1 DEL x 2 AC", {"5"}},
        {"5 x =", {std::string(SYNTAX_ERROR)}},
        {"ln 0 =", {std::string(SYNTAX_ERROR)}},
        {"3 sqrt 8 ^ 2 ln 4 DEL", {}},
        {"= 2 =", {"2"}},
    };
    for (const auto& [keys, expected] : cases) {
        SCOPED_TRACE(keys);
        ObservableText display;
        ButtonPress engine(display);
        std::vector<std::string> outcomes;
        engine.outcomes().subscribe([&](const std::string& text) {
            // Runs inside the callback, while the outcome is being reported. It fails if the
            // engine reports an outcome before writing it to the display; a check after the run
            // could not see that order.
            EXPECT_EQ(display.get(), text);
            outcomes.push_back(text);
        });
        run(engine, presses(keys));
        EXPECT_EQ(outcomes, expected);
    }
}

// The display says what it shows: the kind of its text and where its numbers stand (their
// signs left out, an exponent's sign kept), read here as the spanned texts.
TEST(ButtonPressDisplayFactsTest, KindAndNumbers) {
    struct Row {
        std::string_view keys;
        std::string display;
        TextKind kind;
        // The expected spans, written as the text they cut out of the display, which is easier to
        // read than byte offsets.
        std::vector<std::string> numbers;
    };
    // These rows need no test name, so digits may be written as separate words: "1 2 + 3 4" gives
    // the same steps as "12 + 34".
    const std::vector<Row> rows = {
        {"", "", TextKind::Entry, {}},
        {"1 2 + 3 4", "12+34", TextKind::Entry, {"12", "34"}},
        {"2 x 3 x!", "2x3!", TextKind::Entry, {"2", "3"}},
        {"- 5 - 2", "-5-2", TextKind::Entry, {"5", "2"}},
        {"-", "-", TextKind::Entry, {}},
        {"2 ^ 1 0 x 3", "2¹⁰x3", TextKind::Entry, {"2", "¹⁰", "3"}},
        // The degree is written again in superscript, its span with it.
        {"1 2 sqrt 8", "¹²√8", TextKind::Entry, {"¹²", "8"}},
        {"2 ^ 3 sqrt 8", "2³√8", TextKind::Entry, {"2", "³", "8"}},
        // The mark of a pending logarithm is a stop of its own.
        {"5 ln 2", "5ln2", TextKind::Entry, {"5", "ln", "2"}},
        {"2 ^ ln 1.00001 +", "2⁹·⁹⁹⁹⁹⁵⁰⁰⁰⁰³⁹⁸⁸⁴¹e-⁰⁶+", TextKind::Entry,
         {"2", "⁹·⁹⁹⁹⁹⁵⁰⁰⁰⁰³⁹⁸⁸⁴¹e-⁰⁶"}},
        {"2 - 5 =", "-3", TextKind::Result, {"3"}},
        {"0 - 3 ÷ 2 =", "-1.5", TextKind::Result, {"1.5"}},
        {"2 + 3 = 1", "51", TextKind::Entry, {"51"}},
        {"8 ÷ 0 =", std::string(DIVIDE_BY_ZERO), TextKind::Message, {}},
        {"8 ÷ 0 = AC", "", TextKind::Entry, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.keys);
        ObservableText display;
        ButtonPress engine(display);
        run(engine, presses(row.keys));
        EXPECT_EQ(display.get(), row.display);
        EXPECT_EQ(display.kind(), row.kind);
        std::vector<std::string> numbers;
        // Spans are half-open byte ranges, not character counts. In "2¹⁰x3" the exponent covers
        // bytes 1 to 6, because "¹" takes two bytes and "⁰" three.
        for (const TextSpan& span : display.numbers())
            numbers.push_back(display.get().substr(span.begin, span.end - span.begin));
        EXPECT_EQ(numbers, row.numbers);
    }
}

// Pasted text goes through the keys' own rules, a line end being Return; edits are drawn
// once, at the end, while each result and message shows and is told as it comes.
TEST(ButtonPressTypeTextTest, TypesAsKeysAndDrawsOnce) {
    struct Row {
        std::string_view text;
        std::string display;
        std::vector<std::string> outcomes;
        // The expected number of display writes: one for each result or message, and one at the
        // end if later edits have not been drawn yet.
        int writes;
    };
    // In "2*3\r\n4/2\r" the first line gives 6, the 4 is typed onto it to make 64, and 64 / 2
    // gives 32: two results, two writes. CR LF counts as a single Return, so "6\r\n\n" evaluates
    // twice, not three times. The literal "\xff" "9" is split because a hexadecimal escape would
    // otherwise take the 9 as another digit.
    const std::vector<Row> rows = {
        {"12+3", "12+3", {}, 1},
        {"12+3\n", "15", {"15"}, 1},
        // A result is the number typed on, as with keys.
        {"2*3\r\n4/2\r", "32", {"6", "32"}, 2},
        {"6\r\n\n", "6", {"6", "6"}, 2},
        // Letters, blanks and tabs are ignored as typed; "," is the point, "^" the power.
        {"2 x\t3,5 ^ 2", "23.5²", {}, 1},
        {"٣+1\n", "4", {"4"}, 1},
        {"8/0\n7", "7", {std::string(DIVIDE_BY_ZERO)}, 2},
        {"abc", "", {}, 0},
        {"\xff" "9", "9", {}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        ObservableText display;
        int writes = 0;
        display.subscribe([&](const std::string&) { ++writes; });
        ButtonPress engine(display);
        std::vector<std::string> outcomes;
        engine.outcomes().subscribe([&](const std::string& text) { outcomes.push_back(text); });
        engine.type_text(row.text);
        EXPECT_EQ(display.get(), row.display);
        EXPECT_EQ(outcomes, row.outcomes);
        EXPECT_EQ(writes, row.writes);
    }

    // A long paste is one write, its numbers named as typed ones are.
    ObservableText display;
    int writes = 0;
    display.subscribe([&](const std::string&) { ++writes; });
    ButtonPress engine(display);
    engine.type_text(std::string(100'000, '7') + "+1");
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(display.get().size(), 100'002u);
    // The first number fills bytes 0 to 100,000, the "+" stands at offset 100,000, and the "1"
    // covers the single byte after it.
    EXPECT_EQ(display.numbers(), (std::vector<TextSpan>{{0, 100'000}, {100'001, 100'002}}));
}

// Long chains evaluate with the same pairing as short ones. (Typing redraws the whole entry
// at every key, so the chains stay short enough to type quickly.)
TEST(ButtonPressEvaluationTest, LongChains) {
    ObservableText display;
    ButtonPress engine(display);
    // Has to be even, so that the second chain ends with "÷" and each doubling is undone; an odd
    // count would end on 4 instead of 2.
    constexpr int OPERATORS = 2'000;
    engine.on_button("1");
    for (int i = 0; i < OPERATORS; ++i) {
        engine.on_button(i % 2 == 0 ? "x" : "+");
        engine.on_button("1");
    }
    engine.on_button("=");
    // The 1,000 plus signs split the chain into 1,001 terms, each a product of ones, so the sum is
    // 1,001.
    EXPECT_EQ(display.get(), std::to_string(OPERATORS / 2 + 1));

    // Without AC the next "2" would be typed onto the result and make "10012".
    engine.on_button("AC");
    engine.on_button("2");
    for (int i = 0; i < OPERATORS; ++i) {
        engine.on_button(i % 2 == 0 ? "x" : "÷");
        engine.on_button("2");
    }
    engine.on_button("=");
    // From left to right the value swings between 4 and 2 and never grows. Doing the products
    // first would show: 2 x 2 ÷ 2 x 2 ÷ 2 would become 4 ÷ 4 ÷ 2 = 0.5.
    EXPECT_EQ(display.get(), "2");
}

TEST(ButtonPressLifecycleTest, ConstructorWritesNothing) {
    ObservableText display;
    int writes = 0;
    // Subscribed before the engine is built; a later subscription would miss a write made by the
    // constructor.
    display.subscribe([&](const std::string&) { ++writes; });
    ButtonPress engine(display);
    EXPECT_EQ(writes, 0);
    const ButtonPress::State state = engine.state();
    EXPECT_TRUE(state.tokens.empty());
    EXPECT_TRUE(state.current.empty());
    EXPECT_FALSE(state.pending_prefix.has_value());
}

TEST(ButtonPressLifecycleTest, UpdateDisplayRedrawsWithoutChangingState) {
    ObservableText display;
    std::vector<std::string> written;
    display.subscribe([&](const std::string& text) { written.push_back(text); });
    ButtonPress engine(display);
    run(engine, presses("2 ^ 10 sqrt 5 ln 8"));
    // Forgets the drawings made while typing, leaving only those of the two explicit redraws.
    written.clear();
    // Called twice to show that a redraw writes even when the text is unchanged, and that the
    // first call leaves nothing behind that alters the second.
    engine.update_display();
    engine.update_display();
    EXPECT_EQ(written, (std::vector<std::string>{"2¹⁰√5ln8", "2¹⁰√5ln8"}));
    const ButtonPress::State state = engine.state();
    EXPECT_EQ(state.tokens, (std::vector<std::string>{"2", "^", "10", "sqrt", "5"}));
    // The "5" before the logarithm was committed when "ln" was pressed, so it is the last token
    // and only "8" is still being typed.
    EXPECT_EQ(state.pending_prefix, LN);
    EXPECT_EQ(state.current, "8");
}

// Text written into the display from outside must change neither results nor redraws.
TEST(ButtonPressLifecycleTest, NeverReadsTheDisplay) {
    for (const std::string_view keys :
         {"2 + 3 =", "2 + 3 DEL", "3 sqrt 8", "5 ln 2 x 3 =", "2 + 3 = 1", "8 ÷ 0 = 7"}) {
        SCOPED_TRACE(keys);
        // The reference run: the same keys on a display that nobody else writes to.
        ObservableText plain_display;
        ButtonPress plain(plain_display);
        run(plain, presses(keys));

        ObservableText display;
        ButtonPress engine(display);
        for (const Step& step : presses(keys)) {
            // Overwrites the display before every step, also between a result and the digit that
            // continues it. The text holds a number and operator words, so an engine that read its
            // input back from the display would end with a different entry or result.
            display.set("9.9+sqrt");
            run(engine, {step});
        }
        EXPECT_EQ(display.get(), plain_display.get());
        EXPECT_EQ(engine.state().tokens, plain.state().tokens);
        EXPECT_EQ(engine.state().current, plain.state().current);
        EXPECT_EQ(engine.state().pending_prefix, plain.state().pending_prefix);
    }
}

}  // namespace
}  // namespace calc
