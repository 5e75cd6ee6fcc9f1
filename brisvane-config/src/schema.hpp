#pragma once

// Each record describes its fields once, in a specialisation of `SCHEMA`; reading, checking and writing all
// follow from it. A field's default is its member's initialiser. A record that needs more than its fields can
// say overloads `decode`, `encode` or `check_record` beside its schema.

#include <algorithm>
#include <array>
#include <optional>
#include <tuple>
#include <type_traits>
#include <vector>

#include "brisvane/base/rgb.hpp"
#include "checks.hpp"
#include "values.hpp"

namespace brisvane::config {

enum class Presence {
    /// May be missing from a file; always written, unless it is an absent optional.
    Defaulted,
    Required,
    /// May be missing from a file, and is not written while it is empty or zero.
    Sparse,
};

/// The rule of a field whose type admits only good values, or whose records have rules of their own.
struct NoRule {};

/// A rule is `Bounds` or a function of the issue list, the key path and the value. It applies to what an
/// optional holds and to each element of a list, unless it takes the list itself.
template <class Record, class Value, class Rule>
struct Field {
    std::string_view key;
    Value Record::* member;
    Rule rule;
    Presence presence;

    [[nodiscard]] constexpr Field required() const { return {key, member, rule, Presence::Required}; }
    [[nodiscard]] constexpr Field sparse() const { return {key, member, rule, Presence::Sparse}; }
};

template <class Record, class Value, class Rule = NoRule>
constexpr Field<Record, Value, Rule> field(std::string_view key, Value Record::* member, Rule rule = {}) {
    return {key, member, rule, Presence::Defaulted};
}

/// The name of a record in messages, and its fields in the order in which they are written and checked.
template <class... Fields>
struct Schema {
    constexpr explicit Schema(std::string_view record_name, Fields... record_fields)
        : name(record_name), fields(record_fields...) {}

    template <class Action>
    constexpr void for_each(Action action) const {
        std::apply([&](const auto&... each) { (action(each), ...); }, fields);
    }

    std::string_view name;
    std::tuple<Fields...> fields;
};

template <class Record>
inline constexpr std::nullptr_t SCHEMA = nullptr;

/// The spellings of an enumeration's values, in their order.
template <class Enum>
inline constexpr std::nullptr_t SPELLINGS = nullptr;

template <class T>
concept Described = requires { SCHEMA<T>.fields; };
template <class T>
concept Spelled = requires { SPELLINGS<T>.size(); };
template <class T>
concept KeepsUnknownKeys = requires(T record) { record.extra; };
template <class T>
concept Optional = std::same_as<T, std::optional<typename T::value_type>>;
template <class T>
concept List = std::same_as<T, std::vector<typename T::value_type>>;

/// Calls `action` with the field that describes `member`.
template <class Record, class Value, class Action>
constexpr void with_field(Value Record::* member, Action action) {
    SCHEMA<Record>.for_each([&](const auto& each) {
        if constexpr (std::same_as<decltype(each.member), decltype(member)>) {
            if (each.member == member) action(each);
        }
    });
}

template <class Record, class Value>
consteval std::string_view key_of(Value Record::* member) {
    std::string_view key;
    with_field(member, [&](const auto& each) { key = each.key; });
    return key;
}

// Reading

/// A colour is written "#rrggbb".
Decoded decode(TomlValue& value, Rgb& color);
Encoded encode(const Rgb& color);

template <Spelled Enum>
Decoded decode(TomlValue& value, Enum& choice) {
    choice =
        static_cast<Enum>(BRISVANE_TRY(find_spelling(BRISVANE_TRY(enumerator_name(value)), SPELLINGS<Enum>)));
    return expect_no_payload(value);
}

template <class T>
Decoded decode(TomlValue& value, std::optional<T>& optional) {
    return decode(value, optional.emplace());
}

/// Two bytes of a file can claim an element, which takes hundreds as a record.
inline constexpr std::size_t MAX_RESERVED_ELEMENTS = 100'000;

template <class T>
Decoded decode(TomlValue& value, std::vector<T>& list) {
    auto* elements = std::get_if<TomlArray>(&value.value);
    if (elements == nullptr) return fail(invalid_type(value, {ExpectedValue::Kind::Sequence}));
    list.clear();
    list.reserve(std::min(elements->size(), MAX_RESERVED_ELEMENTS));
    for (TomlValue& element : *elements) {
        TomlValue consumed = std::move(element);
        BRISVANE_TRY(decode(consumed, list.emplace_back()));
    }
    return {};
}

template <class T, std::size_t LENGTH>
Decoded decode(TomlValue& value, std::array<T, LENGTH>& array) {
    const ExpectedValue expected{ExpectedValue::Kind::Array, LENGTH};
    auto* elements = std::get_if<TomlArray>(&value.value);
    if (elements == nullptr) return fail(invalid_type(value, expected));
    const std::size_t length = elements->size();
    for (std::size_t i = 0; i < std::min(length, LENGTH); ++i) BRISVANE_TRY(decode((*elements)[i], array[i]));
    if (length == LENGTH) return {};
    return fail(invalid_length(
        length, length < LENGTH ? expected : ExpectedValue{ExpectedValue::Kind::FewerElements}));
}

template <Described Record>
Decoded decode_entry(TomlEntry& entry, Record& record) {
    std::optional<Decoded> outcome;
    SCHEMA<Record>.for_each([&](const auto& each) {
        if (each.key == entry.key) outcome = decode(entry.value, record.*each.member);
    });
    if (outcome && !*outcome) return fail(inside(entry.key, std::move(*outcome).error()));
    if constexpr (KeepsUnknownKeys<Record>) {
        if (!outcome) record.extra.push_back({entry.key, std::move(entry.value)});
    }
    return {};
}

/// Reads in the order of the keys and stops at the first failure; missing keys are looked for last.
template <Described Record>
Decoded decode_fields(TomlValue& value, Record& record) {
    auto* table = std::get_if<TomlTable>(&value.value);
    if (table == nullptr)
        return fail(invalid_type(value, {ExpectedValue::Kind::Record, 0, std::string(SCHEMA<Record>.name)}));
    for (TomlEntry& entry : *table) BRISVANE_TRY(decode_entry(entry, record));

    Decoded outcome;
    SCHEMA<Record>.for_each([&](const auto& each) {
        if (outcome && each.presence == Presence::Required && find_value(*table, each.key) == nullptr) {
            outcome = fail(missing_field(each.key));
        }
    });
    return outcome;
}

template <Described Record>
Decoded decode(TomlValue& value, Record& record) {
    return decode_fields(value, record);
}

// Writing

template <Spelled Enum>
Encoded encode(Enum choice) {
    return TomlValue{std::string(SPELLINGS<Enum>.at(std::to_underlying(choice)))};
}

template <class T>
Encoded encode_elements(std::span<const T> list) {
    TomlArray elements;
    elements.reserve(list.size());
    for (const T& element : list) elements.push_back(BRISVANE_TRY(encode(element)));
    return TomlValue{std::move(elements)};
}

template <class T>
Encoded encode(const std::vector<T>& list) {
    return encode_elements<T>(list);
}

template <class T, std::size_t LENGTH>
Encoded encode(const std::array<T, LENGTH>& array) {
    return encode_elements<T>(array);
}

template <class Value>
Result<void, SerializeProblem> encode_entry(TomlTable& table, std::string_view key, Presence presence,
                                            const Value& value) {
    if constexpr (Optional<Value>) {
        if (value) return encode_entry(table, key, Presence::Defaulted, *value);
    } else if (presence != Presence::Sparse || value != Value{}) {
        table.push_back({std::string(key), BRISVANE_TRY(encode(value))});
    }
    return {};
}

/// Appends the known keys of the record to `table`.
template <Described Record>
Result<void, SerializeProblem> encode_fields(TomlTable& table, const Record& record) {
    Result<void, SerializeProblem> outcome;
    table.reserve(table.size() + std::tuple_size_v<decltype(SCHEMA<Record>.fields)>);
    SCHEMA<Record>.for_each([&](const auto& each) {
        if (outcome) outcome = encode_entry(table, each.key, each.presence, record.*each.member);
    });
    return outcome;
}

template <Described Record>
Encoded encode(const Record& record) {
    TomlTable table;
    BRISVANE_TRY(encode_fields(table, record));
    if constexpr (KeepsUnknownKeys<Record>)
        table.insert(table.end(), record.extra.begin(), record.extra.end());
    return TomlValue{std::move(table)};
}

// Checking

template <class Value, class Rule>
void check_value(IssueList& issues, const KeyPath& path, const Value& value, const Rule& rule) {
    if constexpr (std::invocable<Rule, IssueList&, const KeyPath&, const Value&>) {
        rule(issues, path, value);
    } else if constexpr (Optional<Value>) {
        if (value) check_value(issues, path, *value, rule);
    } else if constexpr (List<Value>) {
        for (std::size_t i = 0; i < value.size(); ++i) check_value(issues, path[i], value[i], rule);
    } else if constexpr (Described<Value>) {
        check_record(issues, path, value);
    } else if constexpr (std::same_as<Rule, NoRule>) {
        return;
    } else if constexpr (std::integral<Value>) {
        push_range_issue(issues, path, value, rule);
    } else if constexpr (std::floating_point<Value>) {
        push_float_range_issue(issues, path, {&value, 1}, rule);
    } else {
        push_float_range_issue(issues, path, value, rule);
    }
}

/// Checks the members given, in that order, or else all fields in theirs.
template <Described Record, class... Values>
void check_fields(IssueList& issues, const KeyPath& path, const Record& record, Values Record::*... members) {
    const auto check = [&](const auto& each) {
        check_value(issues, path / each.key, record.*each.member, each.rule);
    };
    if constexpr (sizeof...(members) == 0) {
        SCHEMA<Record>.for_each(check);
    } else {
        (with_field(members, check), ...);
    }
}

template <Described Record>
void check_record(IssueList& issues, const KeyPath& path, const Record& record) {
    check_fields(issues, path, record);
}

/// The issues of a record that is a whole file.
template <Described Record>
IssueList issues_of(const Record& record) {
    IssueList issues;
    check_record(issues, KeyPath(), record);
    return issues;
}

}  // namespace brisvane::config
