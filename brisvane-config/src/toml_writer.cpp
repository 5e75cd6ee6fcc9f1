/*
 * Writes a TomlTable as TOML text. Plain values become lines of their table, while tables and
 * non-empty arrays of tables become sections under `[path]` and `[[path]]` headers; whatever is
 * nested inside a plain value is written inline. The functions append to one string, and the
 * section writers stop adding to it once it is larger than MAX_SETTINGS_FILE_BYTES. The finished
 * text is then checked for size, nesting and encoding before it is returned.
 */
#include "toml_writer.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include <fmt/core.h>

#include "brisvane/base/match.hpp"
#include "brisvane/base/utf8.hpp"
#include "brisvane/config/files.hpp"
#include "toml_nesting.hpp"

namespace brisvane::config {
namespace {

// Room for any 32-bit float without an exponent, and well within the longest number that the parser takes.
constexpr std::size_t MAX_FLOAT_CHARS = 64;

bool is_ascii_control(char character) {
    // Where char is signed, the bytes of a multi-byte UTF-8 character are negative and would pass
    // for control characters without the cast.
    return static_cast<unsigned char>(character) < 0x20 || character == 0x7F;
}

bool is_bare_key_character(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

void write_basic_string(std::string& out, std::string_view text) {
    // The two constants pair up by position: a tab is at index 4 of the first, and index 4 of the
    // second is `t`.
    constexpr std::string_view ESCAPED = "\"\\\n\r\t";
    constexpr std::string_view ESCAPE_LETTERS = "\"\\nrt";
    out += '"';
    for (const char character : text) {
        if (const std::size_t escape = ESCAPED.find(character); escape != std::string_view::npos) {
            out.append({'\\', ESCAPE_LETTERS[escape]});
        } else if (is_ascii_control(character)) {
            out += fmt::format("\\u{:04X}", static_cast<int>(character));
        } else {
            out += character;
        }
    }
    out += '"';
}

// A Windows path is easier to read and to edit as a literal string.
void write_string(std::string& out, std::string_view text) {
    // A literal string has no escapes, so text with an apostrophe or a control character has to
    // take the other form.
    if (text.contains('\\') && !text.contains('\'') && std::ranges::none_of(text, is_ascii_control)) {
        out.append("'").append(text).append("'");
    } else {
        write_basic_string(out, text);
    }
}

void write_key(std::string& out, std::string_view key) {
    // An empty key must be quoted to be a key at all, and a key `a.b` must be quoted or it would
    // read as two keys.
    if (!key.empty() && std::ranges::all_of(key, is_bare_key_character)) {
        out += key;
    } else {
        write_basic_string(out, key);
    }
}

void write_float(std::string& out, double number) {
    std::array<char, MAX_FLOAT_CHARS> digits{};
    auto written = std::to_chars(digits.begin(), digits.end(), number, std::chars_format::fixed);
    // Fixed notation does not fit when the number is very large or very small: 1e300 needs 301
    // digits and is written as `1e+300` instead.
    if (written.ec != std::errc()) {
        written = std::to_chars(digits.begin(), digits.end(), number, std::chars_format::scientific);
    }
    const std::string_view text(digits.begin(), written.ptr);
    out += text;
    // A float of 14 comes out as "14", which would read back as an integer, so it becomes "14.0".
    // Infinity and NaN take no fraction.
    if (std::isfinite(number) && text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

void write_inline(std::string& out, const TomlValue& value);

void write_inline_array(std::string& out, const TomlArray& elements) {
    out += '[';
    for (const TomlValue& element : elements) {
        // Comparing addresses tells the first element, which has no separator before it, from the
        // rest.
        if (&element != elements.data()) out += ", ";
        write_inline(out, element);
    }
    out += ']';
}

void write_inline_table(std::string& out, const TomlTable& entries) {
    out += '{';
    for (const TomlEntry& entry : entries) {
        // One entry gives `{ a = 1 }`, and none gives `{}`.
        out += &entry == entries.data() ? " " : ", ";
        write_key(out, entry.key);
        out += " = ";
        write_inline(out, entry.value);
    }
    out += entries.empty() ? "}" : " }";
}

void write_inline(std::string& out, const TomlValue& value) {
    match(
        value.value, [&](const std::string& text) { write_string(out, text); },
        [&](std::int64_t number) { out += std::to_string(number); },
        [&](double number) { write_float(out, number); }, [&](bool flag) { out += flag ? "true" : "false"; },
        [&](const TomlDateTime& moment) { out += moment.text; },
        [&](const TomlArray& elements) { write_inline_array(out, elements); },
        [&](const TomlTable& entries) { write_inline_table(out, entries); });
}

void write_plain_entry(std::string& out, const TomlEntry& entry) {
    write_key(out, entry.key);
    out += " = ";
    const auto* elements = std::get_if<TomlArray>(&entry.value.value);
    // An array of one element stays on the line of its key. In the longer form the last element
    // has a comma too, which TOML allows in arrays.
    if (elements != nullptr && elements->size() > 1) {
        out += "[\n";
        for (const TomlValue& element : *elements) {
            out += "    ";
            write_inline(out, element);
            out += ",\n";
        }
        out += ']';
    } else {
        write_inline(out, entry.value);
    }
    out += '\n';
}

bool is_table(const TomlValue& value) {
    return std::holds_alternative<TomlTable>(value.value);
}

// An empty array must count as plain: it has no element to write a header for, so its key would
// vanish from the text. An array that mixes tables with other values is written inline as well.
bool takes_headers(const TomlValue& value) {
    const auto* elements = std::get_if<TomlArray>(&value.value);
    return elements == nullptr ? is_table(value)
                               : !elements->empty() && std::ranges::all_of(*elements, is_table);
}

void write_table(std::string& out, std::string_view path, const TomlTable& table);

void write_section(std::string& out, std::string_view path, const TomlValue& table, bool in_array) {
    // Every header repeats its whole path, so a small document can have an enormous text.
    if (out.size() > MAX_SETTINGS_FILE_BYTES) return;
    if (!out.empty()) out += '\n';
    out.append(in_array ? "[[" : "[").append(path).append(in_array ? "]]\n" : "]\n");
    write_table(out, path, std::get<TomlTable>(table.value));
}

void write_table(std::string& out, std::string_view path, const TomlTable& table) {
    // Plain entries must come before all sections, because a line after a header belongs to the
    // table of that header.
    for (const TomlEntry& entry : table) {
        if (!takes_headers(entry.value)) write_plain_entry(out, entry);
    }
    for (const TomlEntry& entry : table) {
        if (!takes_headers(entry.value) || out.size() > MAX_SETTINGS_FILE_BYTES) continue;
        std::string inner_path(path);
        if (!path.empty()) inner_path += '.';
        // The path holds keys in written form, so a key `x.y` inside `a` gives `a."x.y"`.
        write_key(inner_path, entry.key);
        if (const auto* elements = std::get_if<TomlArray>(&entry.value.value)) {
            for (const TomlValue& element : *elements) write_section(out, inner_path, element, true);
        } else {
            write_section(out, inner_path, entry.value, false);
        }
    }
}

}  // namespace

Result<std::string, SerializeProblem> write_toml(const TomlTable& document) {
    std::string text;
    write_table(text, "", document);
    // The text never shrinks, so one that lost sections to the limit is still above it and is
    // caught here.
    if (text.size() > MAX_SETTINGS_FILE_BYTES) {
        return fail(SerializeProblem::FileTooLarge);
    }
    // This is the same measure that parse_toml applies, so a text that passes is not refused for
    // its depth when read back.
    if (find_excess_nesting(text)) return fail(SerializeProblem::NestedTooDeep);
    if (!is_valid_utf8(text)) return fail(SerializeProblem::TextNotUtf8);
    return text;
}

}  // namespace brisvane::config
