// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
//
// Random key sequences for calc-replay, and the comparison of two systems' replays of
// them; see USAGE.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/random_lines.h"

namespace {

// Draws key sequences from a count and a seed, then either prints them or uses them to judge two
// recorded outputs. The compare mode never reads the printed input: it draws the sequences again,
// so it needs the same count and seed as the write run. Sequences and outputs are matched by
// position alone, in blocks of 65 lines, one for the leading AC and 64 for the random lines. main
// checks the arguments, and the status that write or compare returns becomes the exit status.
constexpr std::string_view USAGE =
    "usage: random-sequences write COUNT SEED\n"
    "       random-sequences compare COUNT SEED LINUX_OUTPUT WINDOWS_OUTPUT MAX_PERCENT\n"
    "\n"
    "write: prints COUNT random key sequences as calc-replay input, drawn from SEED. Each\n"
    "sequence is the line AC, which empties the entry, then 64 random lines (buttons and\n"
    "key presses), so one calc-replay run replays them all, each from an empty entry.\n"
    "\n"
    "compare: reads what calc-replay printed for that input on Linux and on Windows and\n"
    "compares them sequence by sequence. Lists each sequence whose displays differ, marked\n"
    "when it enters ^, sqrt or ln, whose last place the platform's functions fix. Fails\n"
    "when a sequence without them differs, or when more than MAX_PERCENT per cent of the\n"
    "sequences differ.\n"
    "\n"
    "Exit status: 0; 1 when the comparison fails; 2 for bad arguments or unreadable files.\n";

// The random lines after the AC that starts each sequence: enough that a sequence mostly
// evaluates several times, so that a pow less accurate than glibc's (MinGW-w64's own) shows
// in well over 0.2 % of the sequences (0.7 %).
constexpr std::size_t SEQUENCE_LENGTH = 64;
// Not stored in a Sequence, so code that counts or indexes output lines adds one for it.
constexpr std::string_view EMPTY_ENTRY = "AC";

using Sequence = std::vector<const calc::tools::RandomLine*>;

// The sequences keep addresses, and the generator is destroyed on return, so next() has to return
// references to lines that outlive it.
std::vector<Sequence> draw(unsigned long count, std::uint32_t seed) {
    calc::tools::RandomLines random(seed);
    std::vector<Sequence> sequences(count);
    for (Sequence& sequence : sequences) {
        for (std::size_t i = 0; i < SEQUENCE_LENGTH; ++i) sequence.push_back(&random.next());
    }
    return sequences;
}

// Accepts a text only when the number takes up all of it: "12" gives 12, while "12x", " 12",
// "+12", an empty text and a value out of range give nullopt.
template <typename Integer>
std::optional<Integer> parse(std::string_view text) {
    Integer value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

int write(const std::vector<Sequence>& sequences) {
    std::ios::sync_with_stdio(false);
    for (const Sequence& sequence : sequences) {
        std::cout << EMPTY_ENTRY << '\n';
        for (const auto* line : sequence) std::cout << line->text << '\n';
    }
    // Output may still sit in the buffer, so a failed write might show only after the flush; the
    // stream is tested after it.
    std::cout.flush();
    return std::cout ? 0 : 1;
}

// The lines of a file, split at line feeds only: a carriage return stays in its line.
std::optional<std::vector<std::string>> read_lines(const std::string& path) {
    // Binary mode keeps Windows from dropping carriage returns, which would hide a difference
    // between the outputs.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    // Reaching the end of the file also sets the fail bit, so only the bad bit tells a read error
    // from a normal end.
    if (in.bad()) return std::nullopt;
    return lines;
}

bool enters_platform_math(const Sequence& sequence) {
    for (const auto* line : sequence) {
        if (line->platform_math) return true;
    }
    return false;
}

// `first` is the index of the sequence's AC line in both outputs, and `number` counts from 1. Both
// vectors must hold 65 lines from `first` on.
void print_difference(std::size_t number, const Sequence& sequence, bool platform_math,
                      const std::vector<std::string>& linux_lines,
                      const std::vector<std::string>& windows_lines, std::size_t first) {
    std::cout << "sequence " << number << (platform_math ? " (^, sqrt or ln)" : " (none of them)")
              << ": " << EMPTY_ENTRY;
    for (const auto* line : sequence) std::cout << " | " << line->text;
    std::cout << '\n';
    std::size_t differing = 0;
    for (std::size_t i = 0; i <= SEQUENCE_LENGTH; ++i) {
        if (linux_lines[first + i] == windows_lines[first + i]) continue;
        // Every differing display is counted, but only the first is shown in full.
        if (differing++ == 0) {
            // Offset 0 is the AC line, so offset 3 is the output's fourth line of the block and
            // belongs to sequence[2].
            const std::string_view input = i == 0 ? EMPTY_ENTRY : sequence[i - 1]->text;
            std::cout << "  first after line " << i + 1 << " (" << input << "): Linux \""
                      << linux_lines[first + i] << "\", Windows \"" << windows_lines[first + i]
                      << "\"\n";
        }
    }
    std::cout << "  " << differing << " of " << SEQUENCE_LENGTH + 1 << " displays differ\n";
}

int compare(const std::vector<Sequence>& sequences, const std::string& linux_path,
            const std::string& windows_path, double max_percent) {
    const auto linux_lines = read_lines(linux_path);
    const auto windows_lines = read_lines(windows_path);
    if (!linux_lines || !windows_lines) {
        // When neither file can be read, only the Linux path is named.
        std::cerr << "random-sequences: cannot read " << (linux_lines ? windows_path : linux_path)
                  << '\n';
        return 2;
    }
    // calc-replay prints one line per input line; text-mode streams on Windows break that.
    const std::size_t expected = sequences.size() * (SEQUENCE_LENGTH + 1);
    // This check keeps all later indexing in range: two sequences need exactly 130 lines in each
    // output.
    if (linux_lines->size() != expected || windows_lines->size() != expected) {
        std::cout << "FAIL: the input has " << expected << " lines, the Linux output "
                  << linux_lines->size() << ", the Windows output " << windows_lines->size()
                  << '\n';
        return 1;
    }
    std::size_t differ = 0;
    std::size_t differ_without = 0;
    for (std::size_t s = 0; s < sequences.size(); ++s) {
        // The third sequence (s = 2) starts at index 130 and ends at 194.
        const std::size_t first = s * (SEQUENCE_LENGTH + 1);
        const auto begin = std::next(linux_lines->begin(), static_cast<std::ptrdiff_t>(first));
        const auto end = std::next(begin, static_cast<std::ptrdiff_t>(SEQUENCE_LENGTH + 1));
        const auto other = std::next(windows_lines->begin(), static_cast<std::ptrdiff_t>(first));
        // This form of std::equal takes the second range's length on trust; the size check above
        // guarantees it.
        if (std::equal(begin, end, other)) continue;
        const bool platform_math = enters_platform_math(sequences[s]);
        ++differ;
        if (!platform_math) ++differ_without;
        print_difference(s + 1, sequences[s], platform_math, *linux_lines, *windows_lines, first);
    }
    // Needs at least one sequence, which main ensures by refusing a count of 0. With 3 of 400
    // differing, this gives 0.75.
    const double percent =
        100.0 * static_cast<double>(differ) / static_cast<double>(sequences.size());
    std::cout << differ << " of " << sequences.size() << " sequences differ (" << percent << " %), "
              << differ_without << " of them without ^, sqrt or ln\n";
    // Both conditions are tested before returning, so one run can report both failures.
    bool failed = false;
    if (differ_without > 0) {
        std::cout << "FAIL: sequences without ^, sqrt or ln differ\n";
        failed = true;
    }
    // A share equal to the limit still passes.
    if (percent > max_percent) {
        std::cout << "FAIL: more than " << max_percent << " % of the sequences differ\n";
        failed = true;
    }
    return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const std::string_view mode = args.empty() ? std::string_view() : args[0];
    // The arity counts the mode word itself; 0 marks an unknown or absent mode.
    const std::size_t arity = mode == "write" ? 3 : mode == "compare" ? 6 : 0;
    if (arity == 0 || args.size() != arity) {
        std::cerr << USAGE;
        return 2;
    }
    const auto count = parse<unsigned long>(args[1]);
    const auto seed = parse<std::uint32_t>(args[2]);
    if (!count || !seed || *count == 0) {
        std::cerr << USAGE;
        return 2;
    }
    const std::vector<Sequence> sequences = draw(*count, *seed);
    // Has to return before args[5] is read, since write has only three arguments.
    if (mode == "write") return write(sequences);
    const auto max_percent = parse<double>(args[5]);
    if (!max_percent) {
        std::cerr << USAGE;
        return 2;
    }
    return compare(sequences, std::string(args[3]), std::string(args[4]), *max_percent);
}
