#pragma once

// The steps that all settings files share between their text and their record.

#include <string>
#include <string_view>

#include "brisvane/config/error.hpp"
#include "values.hpp"

namespace brisvane::config {

inline constexpr std::string_view FORMAT_VERSION_KEY = "format_version";

/// The top table of a file's text.
ConfigResult<TomlTable> parse_document(const Path& path, std::string_view text);

/// Removes the format version from the top table, and fails unless this build reads it.
ConfigResult<void> take_format_version(const Path& path, TomlTable& document);

/// The failure on one line and without the value.
ConfigError decoding_error(const Path& path, const DecodeFailure& failure);

/// Fails with the issues that are more than warnings, if there are any.
ConfigResult<void> refuse_invalid(const Path& path, IssueList issues);

/// The valid record that a top table holds.
template <class Record>
ConfigResult<Record> read_document(const Path& path, TomlTable document,
                                   IssueList (*validate)(const Record&)) {
    BRISVANE_TRY(take_format_version(path, document));
    TomlValue top{std::move(document)};
    Record record;
    if (const auto decoded = decode(top, record); !decoded)
        return fail(decoding_error(path, decoded.error()));
    BRISVANE_TRY(refuse_invalid(path, validate(record)));
    return record;
}

/// The text of an encoded record, with the format version in front.
Result<std::string, SerializeProblem> write_document(Encoded record);

/// Replaces the file with a serialised text, or reports why there is none.
ConfigResult<void> store_document(const Path& path, const Result<std::string, SerializeProblem>& text);

}  // namespace brisvane::config
