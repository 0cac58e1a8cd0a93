// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "ui/number_spans.h"

#include <QChar>
#include <QString>
#include <algorithm>
#include <string>
#include <vector>

#include "engine/operators.h"

namespace calc {
namespace {

// What a character is to the spans; spans are the runs of one kind, and operators only
// ever separate them.
enum class Kind { Separator, Baseline, Superscript, Letters };

bool is_superscript(char32_t c) {
    return c == U'⁰' || c == U'¹' || c == U'²' || c == U'³' || (c >= U'⁴' && c <= U'⁹') ||
           c == U'·';
}

// An operator that is a letter ("x") separates like any other operator.
bool is_operator_letter(char32_t c) {
    const std::string text = QString::fromUcs4(&c, 1).toStdString();
    return std::ranges::any_of(OPERATORS,
                               [&](const OperatorInfo& row) { return row.text == text; });
}

Kind kind_of(char32_t c, SpanRule rule) {
    const bool letter = QChar::isLetter(c);
    if (rule == SpanRule::Words)
        return letter || QChar::isNumber(c) ? Kind::Letters : Kind::Separator;
    if (is_superscript(c)) return Kind::Superscript;
    if (QChar::isNumber(c) || c == U'.') return Kind::Baseline;
    if (letter && !is_operator_letter(c)) return Kind::Letters;
    return Kind::Separator;
}

// The kind of each UTF-16 unit; both units of a surrogate pair get their character's. The
// "e" of an exponent and the sign after it take the kind of the digits before the "e", so
// that "1e-05" is one number, in superscript too.
std::vector<Kind> kinds(QStringView text, SpanRule rule) {
    const std::u32string code_points = text.toString().toStdU32String();
    std::vector<Kind> by_point(code_points.size());
    for (std::size_t i = 0; i < code_points.size(); ++i)
        by_point[i] = kind_of(code_points[i], rule);
    if (rule == SpanRule::Numbers) {
        const auto digit = [&](std::size_t i) {
            return i < code_points.size() &&
                   (by_point[i] == Kind::Baseline || by_point[i] == Kind::Superscript);
        };
        const auto sign = [&](std::size_t i) {
            return i < code_points.size() && (code_points[i] == U'+' || code_points[i] == U'-');
        };
        for (std::size_t i = 1; i < code_points.size(); ++i) {
            if (code_points[i] != U'e' || !digit(i - 1) || !(digit(i + 1) || sign(i + 1))) {
                continue;
            }
            const Kind number = by_point[i - 1];
            by_point[i] = number;
            if (sign(i + 1)) by_point[++i] = number;
        }
    }
    std::vector<Kind> by_unit;
    by_unit.reserve(static_cast<std::size_t>(text.size()));
    for (std::size_t i = 0; i < code_points.size(); ++i) {
        by_unit.push_back(by_point[i]);
        if (QChar::requiresSurrogates(code_points[i])) by_unit.push_back(by_point[i]);
    }
    return by_unit;
}

}  // namespace

int next_span_end(QStringView text, int position, SpanRule rule) {
    const std::vector<Kind> kind = kinds(text, rule);
    const auto size = static_cast<int>(kind.size());
    auto i = static_cast<std::size_t>(std::clamp(position, 0, size));
    while (i < kind.size() && kind[i] == Kind::Separator) ++i;
    if (i < kind.size()) {
        const Kind span = kind[i];
        while (i < kind.size() && kind[i] == span) ++i;
    }
    return static_cast<int>(i);
}

int previous_span_start(QStringView text, int position, SpanRule rule) {
    const std::vector<Kind> kind = kinds(text, rule);
    auto i = static_cast<std::size_t>(std::clamp(position, 0, static_cast<int>(kind.size())));
    while (i > 0 && kind[i - 1] == Kind::Separator) --i;
    if (i > 0) {
        const Kind span = kind[i - 1];
        while (i > 0 && kind[i - 1] == span) --i;
    }
    return static_cast<int>(i);
}

std::pair<int, int> span_at(QStringView text, int character, SpanRule rule) {
    const std::vector<Kind> kind = kinds(text, rule);
    if (character < 0 || character >= static_cast<int>(kind.size())) return {character, character};
    const Kind span = kind[static_cast<std::size_t>(character)];
    auto start = static_cast<std::size_t>(character);
    auto end = start + 1;
    while (start > 0 && kind[start - 1] == span) --start;
    while (end < kind.size() && kind[end] == span) ++end;
    return {static_cast<int>(start), static_cast<int>(end)};
}

}  // namespace calc
