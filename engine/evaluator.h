// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/messages.h"
#include "engine/operators.h"
#include "math/math_error.h"
#include "math/number.h"

namespace calc {

/// The two lists that evaluation works on, read from the token texts: the numbers and the
/// operators, each in entry order.
struct ParsedTokens {
    std::vector<Number> numbers;
    std::vector<Operator> operators;
};

/// Evaluation of a committed token list, free of any display: each step returns its
/// result or the kind of its failure, and the caller shows the message.
namespace evaluation {

/// Runs `step`; a failure of the arithmetic becomes the failure kind that `FAILURES` gives
/// it and is returned instead of escaping. Nothing on success.
template <typename Step>
std::optional<Failure> failure_of(Step&& step) {
    try {
        std::forward<Step>(step)();
        return std::nullopt;
    } catch (const MathError& error) {
        return failure_for(error.kind());
    }
}

/// A lone "-" as the first token negates the number token after it: that token becomes
/// the text of the negated value and the "-" goes.
/// @pre `tokens` is not empty.
/// @return SyntaxError when the "-" stands alone or the token after it is no number text
std::optional<Failure> negate_leading_minus(std::vector<std::string>& tokens);

/// Splits tokens into numbers and operators: a token with an operator's text is that
/// operator (so a lone "-" after the first token is the operator "-"); any other token is
/// read with `parse_number`.
/// @pre No token is empty.
/// @return the numbers, all doubles, and the operators, in token order
/// @throws InvalidOperand when a number token cannot be read
ParsedTokens parse_tokens(std::span<const std::string> tokens);

/// Applies the operators of `Priority::High` from left to right, at one level. The operator
/// at index i takes numbers[i] (and numbers[i + 1]) as the lists stand when it is reached;
/// its result replaces numbers[i], its right operand and the operator leave the lists. Runs
/// in time linear in the number of operators. Afterwards only operators of
/// `Priority::Low` remain.
/// @return the failure that ended the pass: a missing operand is a SyntaxError
std::optional<Failure> apply_high_priority(std::vector<Number>& numbers,
                                           std::vector<Operator>& operators);

/// Applies the operators of `Priority::Low` from left to right to numbers[0]; an operator
/// whose right operand does not exist is passed over. No numbers give the double 0.
/// @pre `operators` holds only operators of `Priority::Low`.
/// @throws Overflow when an exact integer without nearest double meets a double
Number apply_low_priority(std::span<const Number> numbers, std::span<const Operator> operators);

}  // namespace evaluation
}  // namespace calc
