// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "engine/evaluator.h"

#include <cassert>

#include "engine/number_text.h"

namespace calc::evaluation {

std::optional<Failure> negate_leading_minus(std::vector<std::string>& tokens) {
    assert(!tokens.empty());
    if (tokens.front() != info(Operator::Subtract).text) return std::nullopt;
    if (tokens.size() == 1) return Failure::SyntaxError;
    const std::optional<Failure> failure =
        failure_of([&] { tokens[1] = format_number(Number(-parse_number(tokens[1]))); });
    if (!failure) tokens.erase(tokens.begin());
    return failure;
}

ParsedTokens parse_tokens(std::span<const std::string> tokens) {
    ParsedTokens parsed;
    for (const std::string& token : tokens) {
        assert(!token.empty());
        if (const std::optional<Operator> op = find_operator(token)) {
            parsed.operators.push_back(*op);
        } else {
            parsed.numbers.emplace_back(parse_number(token));
        }
    }
    return parsed;
}

std::optional<Failure> apply_high_priority(std::vector<Number>& numbers,
                                           std::vector<Operator>& operators) {
    // The lists as they stand while the pass is at index i are: the first i numbers and
    // operators, which are final (only low-priority ones pass), then numbers[i] held in `left`,
    // then the numbers and operators not yet reached. Final elements are moved down in
    // place instead of erasing merged ones, so each element moves at most once.
    std::size_t kept_numbers = 0;
    std::size_t kept_operators = 0;
    std::size_t next_number = 0;
    Number left;
    bool has_left = false;
    const auto take_left = [&] {
        has_left = next_number < numbers.size();
        if (has_left) left = std::move(numbers[next_number++]);
    };
    take_left();
    for (const Operator op : operators) {
        const OperatorInfo& row = info(op);
        if (row.priority == Priority::Low) {
            operators[kept_operators++] = op;
            if (has_left) numbers[kept_numbers++] = std::move(left);
            take_left();
            continue;
        }
        // Operands pair with operators by index, so a number without an operator after
        // it shifts the pairing and may leave an operator without its operand.
        const bool unary = row.arity == Arity::Unary;
        if (!has_left || (!unary && next_number >= numbers.size())) {
            return Failure::SyntaxError;
        }
        const Number& right = unary ? left : numbers[next_number];
        if (auto failure = failure_of([&] { left = row.apply(left, right); })) return failure;
        if (!unary) ++next_number;
    }
    if (has_left) numbers[kept_numbers++] = std::move(left);
    while (next_number < numbers.size())
        numbers[kept_numbers++] = std::move(numbers[next_number++]);
    numbers.resize(kept_numbers);
    operators.resize(kept_operators);
    return std::nullopt;
}

Number apply_low_priority(std::span<const Number> numbers, std::span<const Operator> operators) {
    // Reached with no number only for odd typed texts: a number token that is an operator's
    // text, such as "+" left by deleting from "+x".
    if (numbers.empty()) return Number(0.0);
    Number result = numbers[0];
    for (std::size_t i = 0; i < operators.size() && i + 1 < numbers.size(); ++i) {
        const OperatorInfo& row = info(operators[i]);
        assert(row.priority == Priority::Low && row.arity == Arity::Binary);
        result = row.apply(result, numbers[i + 1]);
    }
    return result;
}

}  // namespace calc::evaluation
