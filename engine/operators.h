// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "math/math_lib.h"
#include "math/number.h"

namespace calc {

/// The operators of an expression, each named once here and described by its row of
/// OPERATORS, in the same order.
enum class Operator : std::uint8_t { Add, Subtract, Multiply, Divide, Power, Root, Factorial };

/// Which evaluation pass applies an operator.
enum class Priority : std::uint8_t {
    /// Applied in the second pass, after every High operator.
    Low,
    /// Applied in the first pass, left to right at one level.
    High,
};

/// How many operands an operator takes, and so how its button enters it.
enum class Arity : std::uint8_t {
    /// Postfix, after its one operand: its button commits the number with it ("x!").
    Unary,
    /// Between two operands: its button goes to `store_operator`.
    Binary,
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

/// The computation of an operator: a binary operator's result from its left and right
/// operands; a unary operator's from its one operand, given as both.
/// @throws DivideByZero, Overflow or InvalidOperand as the math library does
using Operation = Number (*)(const Number& left, const Number& right);

/// The operations that are not a math library operation as it stands.
namespace operation {

/// "sqrt": MathLib::root(radicand, degree), as the degree stands before the root sign and
/// the radicand after it.
/// @throws DivideByZero, Overflow or InvalidOperand as MathLib::root
Number root_of(const Number& degree, const Number& radicand);

/// "!": the factorial of the operand truncated toward zero (2.5 gives 2, -0.5 gives 0); an
/// exact integer is taken as it is. `same` is the operand again, as every Operation takes
/// two, and is not read.
/// @return an exact integer
/// @throws Overflow for an infinite operand, InvalidOperand for NaN, and as
///         MathLib::factorial
Number factorial_of(const Number& operand, const Number& same);

}  // namespace operation

/// Everything about one operator.
struct OperatorInfo {
    Operator op;
    /// The identifier of the button (and key) that enters it.
    std::string_view button;
    /// Its token text in the entry; compared whole and exactly.
    std::string_view text;
    Priority priority;
    Arity arity;
    Form form;
    Operation apply;
};

/// The operator table, in the order of Operator.
inline constexpr auto OPERATORS = std::to_array<OperatorInfo>({
    {Operator::Add, "+", "+", Priority::Low, Arity::Binary, Form::Inline, &MathLib::add},
    {Operator::Subtract, "-", "-", Priority::Low, Arity::Binary, Form::Inline, &MathLib::sub},
    {Operator::Multiply, "x", "x", Priority::High, Arity::Binary, Form::Inline, &MathLib::mul},
    {Operator::Divide, "÷", "÷", Priority::High, Arity::Binary, Form::Inline, &MathLib::div},
    {Operator::Power, "^", "^", Priority::High, Arity::Binary, Form::Exponent, &MathLib::power},
    {Operator::Root, "sqrt", "sqrt", Priority::High, Arity::Binary, Form::Radical,
     &operation::root_of},
    {Operator::Factorial, "x!", "!", Priority::High, Arity::Unary, Form::Inline,
     &operation::factorial_of},
});

static_assert(
    [] {
        for (std::size_t i = 0; i < OPERATORS.size(); ++i) {
            if (OPERATORS[i].op != static_cast<Operator>(i)) return false;
        }
        return true;
    }(),
    "OPERATORS lists the operators in the order of Operator");

constexpr const OperatorInfo& info(Operator op) { return OPERATORS[static_cast<std::size_t>(op)]; }

/// The identifier of the button that enters an operator, such as "x", "÷" or "x!".
constexpr std::string_view identifier(Operator op) { return info(op).button; }

/// The operator whose token text is `text`; nothing for a number token.
constexpr std::optional<Operator> find_operator(std::string_view text) {
    for (const OperatorInfo& row : OPERATORS) {
        if (row.text == text) return row.op;
    }
    return std::nullopt;
}

}  // namespace calc
