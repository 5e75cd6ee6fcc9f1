#include "values.hpp"

#include <algorithm>
#include <array>
#include <charconv>

#include <fmt/format.h>

#include "brisvane/base/encoding.hpp"
#include "brisvane/base/match.hpp"
#include "brisvane/base/text.hpp"

namespace brisvane::config {
namespace {

std::string describe_found(const TomlValue& found) {
    return match(
        found.value, [](const std::string& text) { return "string " + quote(text); },
        [](std::int64_t number) { return fmt::format("integer `{}`", number); },
        [](double number) { return fmt::format("floating point `{}`", number); },
        [](bool flag) { return fmt::format("boolean `{}`", flag); },
        [](const TomlDateTime& moment) { return "string " + quote(moment.text); },
        [](const TomlArray&) { return std::string("sequence"); },
        [](const TomlTable&) { return std::string("map"); });
}

Result<std::string, DecodeFailure> take_text(TomlValue& value, std::string_view expected) {
    if (auto* text = std::get_if<std::string>(&value.value)) return std::move(*text);
    if (auto* moment = std::get_if<TomlDateTime>(&value.value)) return std::move(moment->text);
    return fail(invalid_type(value, expected));
}

}  // namespace

DecodeFailure invalid_type(const TomlValue& found, std::string_view expected) {
    return {fmt::format("invalid type: {}, expected {}", describe_found(found), expected)};
}

DecodeFailure invalid_value(const TomlValue& found, std::string_view expected) {
    return {fmt::format("invalid value: {}, expected {}", describe_found(found), expected)};
}

DecodeFailure invalid_length(std::size_t length, std::string_view expected) {
    return {fmt::format("invalid length {}, expected {}", length, expected)};
}

DecodeFailure missing_field(std::string_view key) {
    return {fmt::format("missing field `{}`", key)};
}

DecodeFailure inside(std::string_view key, DecodeFailure failure) {
    failure.key_path = fmt::format("{}{}{}", key, failure.key_path.empty() ? "" : ".", failure.key_path);
    return failure;
}

TomlValue* find_value(TomlTable& table, std::string_view key) {
    const auto entry = std::ranges::find(table, key, &TomlEntry::key);
    return entry == table.end() ? nullptr : &entry->value;
}

Result<std::string_view, DecodeFailure> enumerator_name(const TomlValue& value) {
    if (const auto* text = std::get_if<std::string>(&value.value)) return *text;
    const auto* table = std::get_if<TomlTable>(&value.value);
    if (table == nullptr) return fail(DecodeFailure{"invalid type: unit variant, expected string only"});
    if (table->empty()) return fail(DecodeFailure{"wanted exactly 1 element, found 0 elements"});
    if (table->size() > 1) return fail(DecodeFailure{"wanted exactly 1 element, more than 1 element"});
    return table->front().key;
}

Decoded expect_no_payload(const TomlValue& value) {
    const auto* table = std::get_if<TomlTable>(&value.value);
    if (table == nullptr) return {};
    const std::string_view complaint = match(
        table->front().value.value, [](const std::string&) { return "expected table, found string"; },
        [](std::int64_t) { return "expected table, found integer"; },
        [](double) { return "expected table, found float"; },
        [](bool) { return "expected table, found boolean"; },
        [](const TomlDateTime&) { return "expected table, found datetime"; },
        [](const TomlArray& elements) { return elements.empty() ? "" : "expected empty array"; },
        [](const TomlTable& entries) { return entries.empty() ? "" : "expected empty table"; });
    if (complaint.empty()) return {};
    return fail(DecodeFailure{std::string(complaint)});
}

Result<std::size_t, DecodeFailure> find_spelling(std::string_view name,
                                                 std::span<const std::string_view> spellings) {
    const auto found = std::ranges::find(spellings, name);
    if (found != spellings.end()) return found - spellings.begin();

    const std::string choices = spellings.size() > 2
                                    ? fmt::format("one of `{}`", fmt::join(spellings, "`, `"))
                                    : fmt::format("`{}`", fmt::join(spellings, "` or `"));
    // A backtick in the name could end its redaction early.
    const std::string_view quotable = name.substr(0, name.find('`'));
    return fail(DecodeFailure{fmt::format("unknown variant `{}`, expected {}", quotable, choices)});
}

Decoded decode(TomlValue& value, bool& flag) {
    const auto* found = std::get_if<bool>(&value.value);
    if (found == nullptr) return fail(invalid_type(value, "a boolean"));
    flag = *found;
    return {};
}

Decoded decode(TomlValue& value, float& number) {
    if (const auto* real = std::get_if<double>(&value.value)) {
        number = static_cast<float>(*real);
    } else if (const auto* integer = std::get_if<std::int64_t>(&value.value)) {
        number = static_cast<float>(*integer);
    } else {
        return fail(invalid_type(value, "f32"));
    }
    return {};
}

Decoded decode(TomlValue& value, std::string& text) {
    text = BRISVANE_TRY(take_text(value, "a string"));
    return {};
}

Decoded decode(TomlValue& value, Path& path) {
    path = path_from_utf8(BRISVANE_TRY(take_text(value, "path string")));
    return {};
}

Decoded decode(TomlValue& value, Rgb& color) {
    const auto* text = std::get_if<std::string>(&value.value);
    const auto bytes = text != nullptr && text->starts_with('#') ? hex_decode(text->substr(1)) : std::nullopt;
    if (!bytes || bytes->size() != 3) {
        return fail(DecodeFailure{"invalid colour: expected a string of the form `#rrggbb`"});
    }
    color = {(*bytes)[0], (*bytes)[1], (*bytes)[2]};
    return {};
}

Encoded encode(bool flag) {
    return TomlValue{flag};
}

// Widened by way of its shortest digits, 33.3 stays 33.3 and does not become 33.29999923706055.
Encoded encode(float number) {
    std::array<char, 32> digits{};
    double widened = 0;
    std::from_chars(digits.begin(), std::to_chars(digits.begin(), digits.end(), number).ptr, widened);
    return TomlValue{static_cast<float>(widened) == number ? widened : double{number}};
}

Encoded encode(const std::string& text) {
    return TomlValue{text};
}

Encoded encode(const Path& path) {
    auto text = path_to_utf8(path);
    if (!text) return fail(SerializeProblem::PathNotUtf8);
    return TomlValue{std::move(*text)};
}

Encoded encode(const Rgb& color) {
    return TomlValue{"#" + hex_encode(std::array{color.red, color.green, color.blue})};
}

}  // namespace brisvane::config
