/*
 * Carries the steps that settings documents share between text and record. On reading, the text
 * becomes a table, the format version is checked and taken out, and decoding failures or blocking
 * issues become a ConfigError that names the file. On writing, the version is put back before the
 * table becomes text, and only text that was produced without failure reaches the disk.
 */
#include "document.hpp"

#include <algorithm>

#include "brisvane/config/files.hpp"
#include "redaction.hpp"
#include "toml_reader.hpp"
#include "toml_writer.hpp"

namespace brisvane::config {
namespace {

constexpr std::uint32_t OLDEST_FORMAT_VERSION = 1;
constexpr std::uint32_t FORMAT_VERSION = 1;

// Parser and decoder messages can quote the file's content, so they pass through here before they
// enter an error.
std::string safe_message(std::string_view text) {
    return redact_error_values(one_line_message(text));
}

}  // namespace

ConfigResult<TomlTable> parse_document(const Path& path, std::string_view text) {
    return map_error(parse_toml(text), [&](const SyntaxError& error) {
        return ConfigError{
            ConfigError::Syntax{path, error.problem, safe_message(error.message), error.line, error.column}};
    });
}

ConfigResult<void> take_format_version(const Path& path, TomlTable& document) {
    const auto entry = std::ranges::find(document, FORMAT_VERSION_KEY, &TomlEntry::key);
    if (entry == document.end()) return fail(ConfigError{ConfigError::FormatVersionMissing{path}});
    // Only a TOML integer counts: "1" in quotes and 1.0 are both refused as not an integer.
    const auto* version = std::get_if<std::int64_t>(&entry->value.value);
    if (version == nullptr) return fail(ConfigError{ConfigError::FormatVersionNotInteger{path}});
    if (*version < OLDEST_FORMAT_VERSION || *version > FORMAT_VERSION) {
        return fail(ConfigError{
            ConfigError::UnsupportedFormatVersion{path, *version, OLDEST_FORMAT_VERSION, FORMAT_VERSION}});
    }
    // Taken out because it belongs to the document and not to the record; write_document adds it
    // again. The erase invalidates `version`, so it comes after the last use.
    document.erase(entry);
    return {};
}

ConfigError decoding_error(const Path& path, const DecodeFailure& failure) {
    const std::string place = failure.key_path.empty() ? "" : "\nin `" + failure.key_path + "`";
    return {ConfigError::Invalid{path, safe_message(failure.description + place), failure.problem,
                                 failure.key_path}};
}

ConfigResult<void> refuse_invalid(const Path& path, IssueList issues) {
    // Warnings alone do not block: a list that holds nothing else succeeds.
    IssueList blocking = without_warnings(std::move(issues));
    if (blocking.empty()) return {};
    return fail(ConfigError{ConfigError::InvalidValues{path, std::move(blocking)}});
}

Result<std::string, SerializeProblem> write_document(Encoded record) {
    // The record must encode to a table, or std::get throws. An encoding failure is returned
    // before that.
    auto document = std::get<TomlTable>(BRISVANE_TRY(std::move(record)).value);
    // The version goes first, since in TOML a key after a table header would belong to that table.
    document.insert(document.begin(), {std::string(FORMAT_VERSION_KEY), {std::int64_t{FORMAT_VERSION}}});
    return write_toml(document);
}

ConfigResult<void> store_document(const Path& path, const Result<std::string, SerializeProblem>& text) {
    // Returns before any write, so a record that cannot be serialised leaves the existing file as
    // it was.
    if (!text) return fail(ConfigError{ConfigError::Serialize{path, text.error()}});
    return write_atomically(path, *text);
}

}  // namespace brisvane::config
