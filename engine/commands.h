// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace calc {

/// The engine's commands: each button identifier that is not typed into the number.
enum class Command : std::uint8_t {
    Clear,
    Delete,
    Equals,
    Add,
    Subtract,
    Multiply,
    Divide,
    Power,
    Root,
    Factorial,
    Ln,
};

/// A command and the button identifier that runs it.
struct CommandName {
    Command command;
    std::string_view identifier;
};

/// The command identifiers, compared whole and exactly. Every other identifier (the digits
/// and ".", or any other text) is typed into the number being entered.
inline constexpr std::array<CommandName, 11> COMMANDS{{
    {Command::Clear, "AC"},
    {Command::Delete, "DEL"},
    {Command::Equals, "="},
    {Command::Add, "+"},
    {Command::Subtract, "-"},
    {Command::Multiply, "x"},
    {Command::Divide, "÷"},
    {Command::Power, "^"},
    {Command::Root, "sqrt"},
    {Command::Factorial, "x!"},
    {Command::Ln, "ln"},
}};

/// The button identifier of a command.
/// @param command any command
/// @return its identifier, such as "AC" or "÷"
constexpr std::string_view identifier(Command command) {
    for (const CommandName& name : COMMANDS) {
        if (name.command == command) return name.identifier;
    }
    return {};
}

/// The command that a button identifier names.
/// @param text a button identifier
/// @return the command, or nothing when the text is to be typed
constexpr std::optional<Command> find_command(std::string_view text) {
    for (const CommandName& name : COMMANDS) {
        if (name.identifier == text) return name.command;
    }
    return std::nullopt;
}

}  // namespace calc
