/*
 * Converts between TomlValue and the program's simple types, and builds the failures that reading
 * can give. A decode overload checks which alternative the value holds and assigns its target only
 * on success; otherwise it returns a DecodeFailure with an English description and a structured
 * DecodeProblem side by side. Enumerated values go through enumerator_name, then
 * expect_no_payload, and find_spelling matches the name. A failure starts without a key path, and
 * the enclosing tables add their keys with inside on its way out. The encode overloads build new
 * values and leave their input as it was.
 */
#include "values.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include <fmt/format.h>

#include "brisvane/base/encoding.hpp"
#include "brisvane/base/match.hpp"
#include "brisvane/base/text.hpp"

namespace brisvane::config {
namespace {

// Scalars appear with their value, while arrays and tables are named by kind alone, so their
// contents stay out of the message.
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

// A date is read as the string it is written as.
ValueKind kind_found(const TomlValue& found) {
    return match(
        found.value, [](const std::string&) { return ValueKind::String; },
        [](std::int64_t) { return ValueKind::Integer; }, [](double) { return ValueKind::Float; },
        [](bool) { return ValueKind::Boolean; }, [](const TomlDateTime&) { return ValueKind::String; },
        [](const TomlArray&) { return ValueKind::Sequence; },
        [](const TomlTable&) { return ValueKind::Map; });
}

DecodeFailure failing(std::string description, DecodeProblem problem) {
    return {std::move(description), {}, std::move(problem)};
}

// Success moves the text out and leaves the value without it. A value of another type is left
// untouched, which lets invalid_type still describe it. An unquoted 2024-05-06 is taken as the
// text "2024-05-06".
Result<std::string, DecodeFailure> take_text(TomlValue& value, ExpectedValue::Kind expected) {
    if (auto* text = std::get_if<std::string>(&value.value)) return std::move(*text);
    if (auto* moment = std::get_if<TomlDateTime>(&value.value)) return std::move(moment->text);
    return fail(invalid_type(value, {expected}));
}

}  // namespace

std::string expected_text(const ExpectedValue& expected) {
    using enum ExpectedValue::Kind;
    // The size means bits for Unsigned and elements for Array: 16 gives "u16" for one and "an
    // array of length 16" for the other.
    switch (expected.kind) {
        case Boolean: return "a boolean";
        case Float: return "f32";
        case Unsigned: return fmt::format("u{}", expected.size);
        case String: return "a string";
        case PathString: return "path string";
        case Sequence: return "a sequence";
        case Record: return "struct " + expected.name;
        case Array: return fmt::format("an array of length {}", expected.size);
        case FewerElements: return "fewer elements in array";
        case VariantIdentifier: return "variant identifier";
        case StringOnly: return "string only";
    }
    // The cases above all return. A new kind needs a case of its own, since arriving here is
    // undefined behaviour.
    std::unreachable();
}

DecodeFailure invalid_type(const TomlValue& found, const ExpectedValue& expected) {
    return failing(
        fmt::format("invalid type: {}, expected {}", describe_found(found), expected_text(expected)),
        {.kind = DecodeProblem::Kind::InvalidType, .found = kind_found(found), .expected = expected});
}

DecodeFailure invalid_value(const TomlValue& found, const ExpectedValue& expected) {
    return failing(
        fmt::format("invalid value: {}, expected {}", describe_found(found), expected_text(expected)),
        {.kind = DecodeProblem::Kind::InvalidValue, .found = kind_found(found), .expected = expected});
}

// There is no found kind in this problem; the length stands in its place.
DecodeFailure invalid_length(std::size_t length, const ExpectedValue& expected) {
    return failing(fmt::format("invalid length {}, expected {}", length, expected_text(expected)),
                   {.kind = DecodeProblem::Kind::InvalidLength, .expected = expected, .length = length});
}

DecodeFailure missing_field(std::string_view key) {
    return failing(fmt::format("missing field `{}`", key),
                   {.kind = DecodeProblem::Kind::MissingField, .field = std::string(key)});
}

DecodeFailure inside(std::string_view key, DecodeFailure failure) {
    // Keys are added from the innermost outwards: "size" is put before an empty path without a
    // dot, and "font" then makes it "font.size".
    failure.key_path = fmt::format("{}{}{}", key, failure.key_path.empty() ? "" : ".", failure.key_path);
    return failure;
}

TomlValue* find_value(TomlTable& table, std::string_view key) {
    // The search is linear and gives the first entry with the key. The pointer goes into the table
    // itself, so adding or removing entries can invalidate it.
    const auto entry = std::ranges::find(table, key, &TomlEntry::key);
    return entry == table.end() ? nullptr : &entry->value;
}

// The returned view points into the value, so the value must stay alive and unmoved while the name
// is in use.
Result<std::string_view, DecodeFailure> enumerator_name(const TomlValue& value) {
    if (const auto* text = std::get_if<std::string>(&value.value)) return *text;
    const auto* table = std::get_if<TomlTable>(&value.value);
    // A date ends up here too, although take_text would accept it as a string. The message is the
    // same for all these types and does not quote the value.
    if (table == nullptr) {
        return fail(failing("invalid type: unit variant, expected string only",
                            {.kind = DecodeProblem::Kind::InvalidType,
                             .found = ValueKind::UnitVariant,
                             .expected = {ExpectedValue::Kind::StringOnly}}));
    }
    if (table->empty()) {
        return fail(
            failing("wanted exactly 1 element, found 0 elements", {.kind = DecodeProblem::Kind::NoEntry}));
    }
    if (table->size() > 1) {
        return fail(failing("wanted exactly 1 element, more than 1 element",
                            {.kind = DecodeProblem::Kind::ManyEntries}));
    }
    return table->front().key;
}

// Call this only after enumerator_name has accepted the value: it reads the first entry of a table
// without checking that there is one. The string form has no payload and passes at once.
Decoded expect_no_payload(const TomlValue& value) {
    const auto* table = std::get_if<TomlTable>(&value.value);
    if (table == nullptr) return {};
    using enum DecodeProblem::Kind;
    using Complaint = std::pair<std::string_view, DecodeProblem>;
    // An empty text in the pair means that there is nothing to complain about. Arrays and tables
    // alone can give it, so `{ raw = {} }` and `{ raw = [] }` pass while `{ raw = "" }` fails.
    const Complaint complaint = match(
        table->front().value.value,
        [](const std::string&) {
            return Complaint{"expected table, found string", {PayloadNotTable, ValueKind::String}};
        },
        [](std::int64_t) {
            return Complaint{"expected table, found integer", {PayloadNotTable, ValueKind::Integer}};
        },
        [](double) { return Complaint{"expected table, found float", {PayloadNotTable, ValueKind::Float}}; },
        [](bool) {
            return Complaint{"expected table, found boolean", {PayloadNotTable, ValueKind::Boolean}};
        },
        [](const TomlDateTime&) {
            return Complaint{"expected table, found datetime", {PayloadNotTable, ValueKind::Datetime}};
        },
        [](const TomlArray& elements) {
            return Complaint{elements.empty() ? "" : "expected empty array",
                             {PayloadNotEmpty, ValueKind::Sequence}};
        },
        [](const TomlTable& entries) {
            return Complaint{entries.empty() ? "" : "expected empty table",
                             {PayloadNotEmpty, ValueKind::Map}};
        });
    // The problem in the pair is filled in even for an empty array or table, so the text has to
    // decide.
    if (complaint.first.empty()) return {};
    return fail(failing(std::string(complaint.first), complaint.second));
}

Result<std::size_t, DecodeFailure> find_spelling(std::string_view name,
                                                 std::span<const std::string_view> spellings) {
    // The match is exact, so "Agent" is not "agent".
    const auto found = std::ranges::find(spellings, name);
    if (found != spellings.end()) return found - spellings.begin();

    // The separators close one backtick quote and open the next. Two spellings give "`raw` or
    // `text`", three give "one of `a`, `b`, `c`", and a single one stands alone.
    const std::string choices = spellings.size() > 2
                                    ? fmt::format("one of `{}`", fmt::join(spellings, "`, `"))
                                    : fmt::format("`{}`", fmt::join(spellings, "` or `"));
    // A backtick in the name could end its redaction early.
    const std::string_view quotable = name.substr(0, name.find('`'));
    return fail(failing(
        fmt::format("unknown variant `{}`, expected {}", quotable, choices),
        {.kind = DecodeProblem::Kind::UnknownVariant, .variants = {spellings.begin(), spellings.end()}}));
}

Decoded decode(TomlValue& value, bool& flag) {
    // Only a real boolean will do; the number 1 and the string "true" are refused.
    const auto* found = std::get_if<bool>(&value.value);
    if (found == nullptr) return fail(invalid_type(value, {ExpectedValue::Kind::Boolean}));
    flag = *found;
    return {};
}

Decoded decode(TomlValue& value, float& number) {
    if (const auto* real = std::get_if<double>(&value.value)) {
        number = static_cast<float>(*real);
    } else if (const auto* integer = std::get_if<std::int64_t>(&value.value)) {
        number = static_cast<float>(*integer);
    } else {
        return fail(invalid_type(value, {ExpectedValue::Kind::Float}));
    }
    return {};
}

Decoded decode(TomlValue& value, std::string& text) {
    text = BRISVANE_TRY(take_text(value, ExpectedValue::Kind::String));
    return {};
}

Decoded decode(TomlValue& value, Path& path) {
    path = path_from_utf8(BRISVANE_TRY(take_text(value, ExpectedValue::Kind::PathString)));
    return {};
}

Decoded decode(TomlValue& value, Rgb& color) {
    const auto* text = std::get_if<std::string>(&value.value);
    // The `#` is required and cut off before decoding, and a value that is not a string gives
    // nullopt without being dereferenced. Digits of either case are read: "#FFfe00" gives 255,
    // 254, 0.
    const auto bytes = text != nullptr && text->starts_with('#') ? hex_decode(text->substr(1)) : std::nullopt;
    // Valid hex digits are not enough: there must be three bytes, and the indexing below relies on
    // it.
    if (!bytes || bytes->size() != 3) {
        return fail(failing("invalid colour: expected a string of the form `#rrggbb`",
                            {.kind = DecodeProblem::Kind::InvalidColour}));
    }
    color = {(*bytes)[0], (*bytes)[1], (*bytes)[2]};
    return {};
}

Encoded encode(bool flag) {
    return TomlValue{flag};
}

// Widened by way of its shortest digits, 33.3 stays 33.3 and does not become 33.29999923706055.
Encoded encode(float number) {
    // The shortest form of any float fits easily: a sign, nine digits, a point and an exponent
    // such as e-38 come to 15 characters.
    std::array<char, 32> digits{};
    double widened = 0;
    std::from_chars(digits.begin(), std::to_chars(digits.begin(), digits.end(), number).ptr, widened);
    // The digits are used only if they narrow back to the very same float. NaN equals nothing,
    // itself included, so it takes the plain widening.
    return TomlValue{static_cast<float>(widened) == number ? widened : double{number}};
}

Encoded encode(const std::string& text) {
    return TomlValue{text};
}

Encoded encode(const Path& path) {
    auto text = path_to_utf8(path);
    // A path without a UTF-8 form is the one input for which an encode in this group fails.
    if (!text) return fail(SerializeProblem::PathNotUtf8);
    return TomlValue{std::move(*text)};
}

Encoded encode(const Rgb& color) {
    // The bytes are joined in the order red, green, blue, the order in which decode takes them
    // apart.
    return TomlValue{"#" + hex_encode(std::array{color.red, color.green, color.blue})};
}

}  // namespace brisvane::config
