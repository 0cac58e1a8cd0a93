// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "math/number.h"

namespace calc {

/// Reads a number text (UTF-8) as a double, correctly rounded, ties to even.
///
/// Grammar: an optional "+" or "-", then a mantissa with an optional exponent
/// ("e", optional sign, digits), or "inf", or "nan". Digits are any Unicode decimal
/// digits (general category Nd), scripts may mix. Magnitude never fails: huge values
/// read as the infinity and tiny ones as the zero of their sign. The number is the whole
/// text: nothing may stand before or after it.
/// @throws InvalidOperand when the text does not match the grammar.
double parse_number(std::string_view text);

/// Writes a number as text: an exact integer with every digit; a double with its
/// shortest round-trip digits, in fixed notation for decimal exponents -4..15 and as
/// "d.ddde±XX" otherwise; "inf", "-inf" and "nan" (never "-nan"). Nothing fails and no
/// length is imposed.
/// @return ASCII text; for a double, text that `parse_number` reads back to the same
///         double (a NaN to a NaN).
std::string format_number(const Number& value);

/// The result rule: exact integers unchanged; finite doubles without fraction become the
/// exact integer of the same value; other finite doubles are rounded to 4 decimal places
/// of their exact value, half to even, sign kept; infinities and NaN unchanged. Never
/// fails.
Number round_result(const Number& value);

}  // namespace calc
