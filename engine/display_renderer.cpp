// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "engine/display_renderer.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include "engine/entry.h"
#include "engine/operators.h"
#include "engine/unicode_digits.h"

namespace calc {
namespace {

constexpr std::string_view ROOT_SIGN = "√";

// Each byte as it is written in superscript: "0".."9" and "." become their superscript
// forms (two or three bytes), every other byte stands for itself. Only ASCII bytes are
// replaced, and an ASCII byte is never part of a longer UTF-8 sequence, so the code
// points keep their number.
struct SuperscriptByte {
    std::array<char, 3> bytes;
    std::uint8_t size;
};

constexpr std::array<SuperscriptByte, 256> SUPERSCRIPT_BYTES = [] {
    std::array<SuperscriptByte, 256> table{};
    for (std::size_t b = 0; b < table.size(); ++b) table[b] = {{static_cast<char>(b), 0, 0}, 1};
    constexpr auto forms =
        std::to_array<std::string_view>({"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹", "·"});
    for (std::size_t d = 0; d < forms.size(); ++d) {
        auto& entry = table[d < 10 ? '0' + d : '.'];
        entry.size = static_cast<std::uint8_t>(forms[d].size());
        for (std::size_t k = 0; k < forms[d].size(); ++k) entry.bytes[k] = forms[d][k];
    }
    return table;
}();

// The display is redrawn at every key, so this runs over the whole entry each time:
// three bytes are copied per input byte unconditionally and the output advances by the
// real length, which keeps the loop free of branches.
void append_superscript(std::string& out, std::string_view text) {
    const std::size_t start = out.size();
    out.resize(start + 3 * text.size());
    char* p = out.data() + start;
    for (const char c : text) {
        const SuperscriptByte& form = SUPERSCRIPT_BYTES[static_cast<unsigned char>(c)];
        std::memcpy(p, form.bytes.data(), form.bytes.size());
        p += form.size;
    }
    out.resize(static_cast<std::size_t>(p - out.data()));
}

// Bytes at the end of `text` that hold its last `count` code points, where the element
// written last starts at byte `last`. That element is the degree of a root and has
// exactly `count` code points, so only its own bytes are decoded; the whole text is
// decoded only for malformed UTF-8, whose bytes may join across the boundary.
std::size_t degree_bytes(std::string_view text, std::size_t last, std::size_t count) {
    if (code_point_count(text.substr(last)) == count) return text.size() - last;
    return tail_bytes(text, count);
}

// The elements that the display draws, in order, read in place: the tokens, then the
// pending prefix, then the number being typed when there is one.
class Elements {
  public:
    explicit Elements(const Entry& entry)
        : entry(entry),
          with_prefix(entry.tokens().size() + (entry.pending_prefix() ? 1 : 0)),
          count(with_prefix + (entry.current().empty() ? 0 : 1)) {}

    std::size_t size() const noexcept { return count; }
    std::string_view operator[](std::size_t i) const {
        if (i < entry.tokens().size()) return entry.tokens()[i];
        if (i < with_prefix) return *entry.pending_prefix();
        return entry.current();
    }

  private:
    const Entry& entry;
    std::size_t with_prefix;
    std::size_t count;
};

// The span of a number element written from byte `begin` of the text, its sign left out;
// nothing for an element that is only a sign.
std::optional<TextSpan> number_span(std::string_view element, std::size_t begin,
                                    std::size_t end) {
    if (element.starts_with('-') || element.starts_with('+')) ++begin;
    if (begin >= end) return std::nullopt;
    return TextSpan{begin, end};
}

}  // namespace

std::string to_superscript(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    append_superscript(out, text);
    return out;
}

std::string render_display(const Entry& entry, std::vector<TextSpan>& numbers) {
    const Elements elements(entry);
    std::string text;
    numbers.clear();
    // `last` is where the element written last begins: the degree of a root is always
    // that element, so taking it back scans only its own bytes. `last_span` is whether
    // that element added a span.
    std::size_t last = 0;
    bool last_span = false;
    const auto written = [&](std::string_view element, std::size_t begin) {
        last = begin;
        const std::optional<TextSpan> span = number_span(element, begin, text.size());
        last_span = span.has_value();
        if (span) numbers.push_back(*span);
    };
    std::size_t i = 0;
    while (i < elements.size()) {
        const std::string_view t = elements[i];
        const bool has_next = i + 1 < elements.size();
        const std::optional<Operator> op = find_operator(t);
        const Form form = op ? info(*op).form : Form::Inline;
        if (form == Form::Exponent && has_next) {
            const std::size_t begin = text.size();
            append_superscript(text, elements[i + 1]);
            written(elements[i + 1], begin);
            i += 2;
        } else if (form == Form::Radical && i > 0 && has_next) {
            const std::string_view degree = elements[i - 1];
            text.resize(text.size() - degree_bytes(text, last, code_point_count(degree)));
            if (last_span) numbers.pop_back();
            const std::size_t begin = text.size();
            append_superscript(text, degree);
            written(degree, begin);
            text += ROOT_SIGN;
            const std::size_t radicand = text.size();
            text += elements[i + 1];
            written(elements[i + 1], radicand);
            i += 2;
        } else {
            const std::size_t begin = text.size();
            text += t;
            if (op) {
                last = begin;
                last_span = false;
            } else {
                written(t, begin);
            }
            i += 1;
        }
    }
    return text;
}

}  // namespace calc
