// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace calc {

/// The operators of an expression.
enum class Operator : std::uint8_t { Add, Subtract, Multiply, Divide, Power, Root, Factorial };

/// Which evaluation pass applies an operator.
enum class Priority : std::uint8_t {
    /// "+" and "-": the second pass.
    Low,
    /// "^", "sqrt", "x", "÷" and "!": the first pass, left to right at one level.
    High,
};

/// How the display draws an operator token.
enum class Form : std::uint8_t {
    /// Written as its text.
    Inline,
    /// Not written; the element after it is written in superscript ("2", "^", "10" is "2¹⁰").
    Exponent,
    /// The element before it moves into superscript, then "√", then the element after it
    /// ("3", "sqrt", "8" is "³√8").
    Radical,
};

/// One operator: its token text, its pass, its operand count and its display form.
struct OperatorInfo {
    Operator op;
    std::string_view text;
    Priority priority;
    bool unary;
    Form form;
};

/// The operator table. Token texts are compared whole and exactly.
inline constexpr std::array<OperatorInfo, 7> OPERATORS{{
    {Operator::Add, "+", Priority::Low, false, Form::Inline},
    {Operator::Subtract, "-", Priority::Low, false, Form::Inline},
    {Operator::Multiply, "x", Priority::High, false, Form::Inline},
    {Operator::Divide, "÷", Priority::High, false, Form::Inline},
    {Operator::Power, "^", Priority::High, false, Form::Exponent},
    {Operator::Root, "sqrt", Priority::High, false, Form::Radical},
    {Operator::Factorial, "!", Priority::High, true, Form::Inline},
}};

/// The row of an operator.
/// @param op any operator
/// @return its row of OPERATORS
constexpr const OperatorInfo& info(Operator op) {
    for (const OperatorInfo& row : OPERATORS) {
        if (row.op == op) return row;
    }
    return OPERATORS.front();  // not reached: every operator has a row
}

/// The operator whose token text is `text`.
/// @param text a token text
/// @return the operator, or nothing for a number token
constexpr std::optional<Operator> find_operator(std::string_view text) {
    for (const OperatorInfo& row : OPERATORS) {
        if (row.text == text) return row.op;
    }
    return std::nullopt;
}

}  // namespace calc
