/*
 * Turns TOML text into the program's own TomlTable, or into a SyntaxError with a position. The
 * nesting is measured first, which bounds the recursion of take_table and take_node when they
 * later walk the parsed tree. That walk moves strings out and empties tables as it goes, so the
 * library's tree is spent afterwards. When parsing fails, the library's description is sorted into
 * a SyntaxProblem and stripped of the pieces that quote the text.
 */
#include "toml_reader.hpp"

#include <algorithm>
#include <cstdlib>

#include <fmt/core.h>

#include "brisvane/base/utf8.hpp"
#include "toml_library.hpp"
#include "toml_nesting.hpp"

namespace brisvane::config {
namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

std::string rfc3339(const toml::date& date) {
    return fmt::format("{:04}-{:02}-{:02}", date.year, date.month, date.day);
}

std::string rfc3339(const toml::time& time) {
    std::string text = fmt::format("{:02}:{:02}:{:02}", time.hour, time.minute, time.second);
    if (time.nanosecond != 0) {
        text += fmt::format(".{:09}", time.nanosecond);
        // Trailing zeros go, so 500000000 nanoseconds become ".5". A digit other than zero is
        // there to stop at, because zero nanoseconds are left out above.
        text.erase(text.find_last_not_of('0') + 1);
    }
    return text;
}

std::string rfc3339(const toml::time_offset& offset) {
    if (offset.minutes == 0) return "Z";
    // The sign is written apart from the hours, as -30 minutes have 0 whole hours and would lose
    // it: they give "-00:30".
    const int minutes = std::abs(offset.minutes);
    return fmt::format("{}{:02}:{:02}", offset.minutes < 0 ? '-' : '+', minutes / 60, minutes % 60);
}

std::string rfc3339(const toml::date_time& moment) {
    return rfc3339(moment.date) + "T" + rfc3339(moment.time) + (moment.offset ? rfc3339(*moment.offset) : "");
}

TomlValue take_node(toml::node& node);

TomlTable take_table(toml::table& table) {
    TomlTable entries;
    entries.reserve(table.size());
    // The library keeps a table sorted by key, so the entries come out in key order and not in
    // that of the text.
    for (auto&& [key, value] : table) entries.push_back({std::string(key.str()), take_node(value)});
    // Freed while it is in the cache, and in time for the next table to use its memory.
    table.clear();
    return entries;
}

TomlValue take_node(toml::node& node) {
    return node.visit([]<class Node>(Node& typed) -> TomlValue {
        if constexpr (toml::is_table<Node>) {
            return {take_table(typed)};
        } else if constexpr (toml::is_array<Node>) {
            TomlArray elements;
            elements.reserve(typed.size());
            for (toml::node& element : typed) elements.push_back(take_node(element));
            return {std::move(elements)};
        } else if constexpr (toml::is_chronological<Node>) {
            return {TomlDateTime{rfc3339(*typed)}};
        } else {
            // Strings are moved out of the node; integers, floats and booleans are simply copied.
            return {std::move(*typed)};
        }
    });
}

SyntaxProblem parser_problem(std::string_view words) {
    if (words == "expected '='") return SyntaxProblem::ExpectedEquals;
    if (words == "expected a comment or whitespace") return SyntaxProblem::ExpectedCommentOrWhitespace;
    if (words == "encountered end-of-file") return SyntaxProblem::EndOfFile;
    if (words.ends_with("control characters other than TAB (U+0009) are explicitly prohibited"))
        return SyntaxProblem::ControlCharacter;
    return SyntaxProblem::Other;
}

// The library says "Error while parsing {what}: {why}", and quotes the file in three ways: after ", saw ", as
// the subject of the reason, and as an unknown escape.
SyntaxError own_wording(std::string_view description, std::size_t line, std::size_t column) {
    // Only the first ": " ends the prefix; a later one belongs to the reason.
    if (const auto colon = description.find(": "); colon != std::string_view::npos) {
        description.remove_prefix(colon + 2);
    }
    if (description.starts_with("cannot redefine") || description.starts_with("cannot insert")) {
        return {SyntaxProblem::DuplicateKey, {}, line, column};
    }
    if (description.starts_with("unknown escape sequence"))
        return {SyntaxProblem::UnknownEscape, {}, line, column};
    // Cutting after the last apostrophe drops the quoted piece even if it has apostrophes itself:
    // `'x' is bad` becomes "the value is bad".
    if (description.starts_with('\'')) {
        return {SyntaxProblem::Other,
                "the value" + std::string(description.substr(description.rfind('\'') + 1)), line, column};
    }
    // Without ", saw" the search gives npos and the whole description stays. "expected '=', saw
    // 'x'" is cut to "expected '='", which parser_problem compares exactly.
    const std::string_view words = description.substr(0, description.find(", saw"));
    return {parser_problem(words), std::string(words), line, column};
}

SyntaxError too_deep_after(std::string_view before) {
    const std::string_view last_line = before.substr(before.rfind('\n') + 1);
    return {SyntaxProblem::NestedTooDeep,
            {},
            1 + static_cast<std::size_t>(std::ranges::count(before, '\n')),
            1 + count_characters(last_line)};
}

}  // namespace

Result<TomlTable, SyntaxError> parse_toml(std::string_view text) {
    // The mark goes first, so that it does not count towards a column.
    if (text.starts_with(BYTE_ORDER_MARK)) text.remove_prefix(BYTE_ORDER_MARK.size());
    if (const auto offset = find_excess_nesting(text)) {
        return fail(too_deep_after(text.substr(0, *offset)));
    }

    toml::parse_result parsed = toml::parse(text);
    if (parsed) return take_table(parsed.table());
    const toml::source_position place = parsed.error().source().begin;
    return fail(own_wording(parsed.error().description(), place.line, place.column));
}

}  // namespace brisvane::config
