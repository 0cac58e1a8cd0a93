// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/operators.h"

namespace calc {

/// The engine's commands: each button identifier that is not typed into the number.
enum class Command : std::uint8_t {
    Clear,
    Delete,
    Equals,
    Ln,
    /// Enters the operator of the row (OPERATORS), by its arity.
    EnterOperator,
};

/// A command and the button identifier that runs it.
struct CommandName {
    Command command;
    /// The button identifier, compared whole and exactly.
    std::string_view identifier;
    /// The operator entered; only for Command::EnterOperator.
    Operator op = Operator::Add;
};

/// The commands that enter no operator.
inline constexpr auto PLAIN_COMMANDS = std::to_array<CommandName>({
    {Command::Clear, "AC"},
    {Command::Delete, "DEL"},
    {Command::Equals, "="},
    {Command::Ln, "ln"},
});

/// The command identifiers, compared whole and exactly: the plain commands, then one row
/// per operator with its button identifier from OPERATORS. Every other identifier (the
/// digits and ".", or any other text) is typed into the number being entered.
inline constexpr auto COMMANDS = [] {
    std::array<CommandName, PLAIN_COMMANDS.size() + OPERATORS.size()> table{};
    std::ranges::copy(PLAIN_COMMANDS, table.begin());
    for (std::size_t i = 0; i < OPERATORS.size(); ++i) {
        table[PLAIN_COMMANDS.size() + i] = {Command::EnterOperator, OPERATORS[i].button,
                                            OPERATORS[i].op};
    }
    return table;
}();

static_assert(
    [] {
        for (std::size_t i = 0; i < COMMANDS.size(); ++i) {
            for (std::size_t j = i + 1; j < COMMANDS.size(); ++j) {
                if (COMMANDS[i].identifier == COMMANDS[j].identifier) return false;
            }
        }
        return true;
    }(),
    "each identifier names one command");

/// The button identifier of a command other than EnterOperator, such as "AC" or "=" (an
/// operator's is `identifier(Operator)`).
constexpr std::string_view identifier(Command command) {
    for (const CommandName& name : PLAIN_COMMANDS) {
        if (name.command == command) return name.identifier;
    }
    return {};
}

/// The row of COMMANDS that a button identifier names, or nullptr when the text is to be
/// typed.
constexpr const CommandName* find_command(std::string_view text) {
    for (const CommandName& name : COMMANDS) {
        if (name.identifier == text) return &name;
    }
    return nullptr;
}

}  // namespace calc
