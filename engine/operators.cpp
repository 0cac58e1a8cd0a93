// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "engine/operators.h"

#include <cmath>

namespace calc::operation {

// Fits two operators to MathLib: the root swaps its operands, and the factorial makes a double
// whole first.
Number root_of(const Number& degree, const Number& radicand) {
    return MathLib::root(radicand, degree);
}

Number factorial_of(const Number& operand, const Number& /*same*/) {
    if (operand.is_exact()) return MathLib::factorial(operand);
    const double d = operand.as_stored_double();
    // Truncation keeps infinities and NaN as they are, so both must leave before from_whole_double
    // needs a whole value.
    if (std::isinf(d)) throw Overflow();
    if (std::isnan(d)) throw InvalidOperand();
    return MathLib::factorial(Number::from_whole_double(std::trunc(d)));
}

}  // namespace calc::operation
