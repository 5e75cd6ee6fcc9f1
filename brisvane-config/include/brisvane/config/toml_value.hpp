#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace brisvane::config {

struct TomlValue;
struct TomlEntry;

using TomlArray = std::vector<TomlValue>;

/// A table that was read from a file is ordered by the bytes of its keys. Records keep the keys they do not
/// recognise in one, named `extra`, so that the settings of other versions survive a save.
using TomlTable = std::vector<TomlEntry>;

/// A date, a time of day or both, in the form of RFC 3339.
struct TomlDateTime {
    std::string text;

    bool operator==(const TomlDateTime&) const = default;
};

struct TomlValue {
    std::variant<std::string, std::int64_t, double, bool, TomlDateTime, TomlArray, TomlTable> value;

    bool operator==(const TomlValue& other) const;
};

struct TomlEntry {
    std::string key;
    TomlValue value;

    bool operator==(const TomlEntry&) const = default;
};

}  // namespace brisvane::config
