#pragma once

// How the simple values of the program are read from TOML values and written as them. Reading consumes its
// input.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "brisvane/base/path.hpp"
#include "brisvane/base/result.hpp"
#include "brisvane/base/rgb.hpp"
#include "brisvane/config/error.hpp"
#include "brisvane/config/toml_value.hpp"

namespace brisvane::config {

struct DecodeFailure {
    /// It still quotes the value.
    std::string description;
    /// The keys down to the value, joined by "."; positions in arrays are not recorded.
    std::string key_path;
    DecodeProblem problem;
};

using Decoded = Result<void, DecodeFailure>;
using Encoded = Result<TomlValue, SerializeProblem>;

/// The English of what is expected, as a failure names it.
std::string expected_text(const ExpectedValue& expected);

DecodeFailure invalid_type(const TomlValue& found, const ExpectedValue& expected);
DecodeFailure invalid_value(const TomlValue& found, const ExpectedValue& expected);
DecodeFailure invalid_length(std::size_t length, const ExpectedValue& expected);
DecodeFailure missing_field(std::string_view key);

/// The failure of a value, as the table that holds the value under `key` reports it.
DecodeFailure inside(std::string_view key, DecodeFailure failure);

/// The value of a key, or null.
TomlValue* find_value(TomlTable& table, std::string_view key);

/// The name that an enumerated value gives: a string, or the key of a table with one empty entry.
Result<std::string_view, DecodeFailure> enumerator_name(const TomlValue& value);

/// Fails when the entry of an enumerated value in table form is not empty.
Decoded expect_no_payload(const TomlValue& value);

/// The position of `name` among the spellings.
Result<std::size_t, DecodeFailure> find_spelling(std::string_view name,
                                                 std::span<const std::string_view> spellings);

Decoded decode(TomlValue& value, bool& flag);
Decoded decode(TomlValue& value, float& number);
Decoded decode(TomlValue& value, std::string& text);
Decoded decode(TomlValue& value, Path& path);
Decoded decode(TomlValue& value, Rgb& color);

template <std::unsigned_integral Number>
Decoded decode(TomlValue& value, Number& number) {
    const ExpectedValue expected{ExpectedValue::Kind::Unsigned, 8 * sizeof(Number)};
    const auto* integer = std::get_if<std::int64_t>(&value.value);
    if (integer == nullptr) return fail(invalid_type(value, expected));
    if (!std::in_range<Number>(*integer)) return fail(invalid_value(value, expected));
    number = static_cast<Number>(*integer);
    return {};
}

Encoded encode(bool flag);
Encoded encode(float number);
Encoded encode(const std::string& text);
Encoded encode(const Path& path);
/// A colour is written "#rrggbb".
Encoded encode(const Rgb& color);

template <std::unsigned_integral Number>
Encoded encode(Number number) {
    if (!std::in_range<std::int64_t>(number)) return fail(SerializeProblem::NumberTooLarge);
    return TomlValue{static_cast<std::int64_t>(number)};
}

}  // namespace brisvane::config
