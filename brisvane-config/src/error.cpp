#include "brisvane/config/error.hpp"

#include <utility>

#include <fmt/core.h>

#include "brisvane/base/match.hpp"
#include "brisvane/config/files.hpp"

namespace brisvane::config {
namespace {

std::string syntax_problem_text(SyntaxProblem problem, const std::string& message) {
    using enum SyntaxProblem;
    switch (problem) {
        case DuplicateKey: return "duplicate key";
        case UnknownEscape: return "unknown escape sequence";
        case NestedTooDeep: return fmt::format("nested more than {} deep", MAX_TOML_NESTING);
        case ExpectedEquals:
        case ExpectedCommentOrWhitespace:
        case EndOfFile:
        case ControlCharacter:
        case Other: return message;
    }
    std::unreachable();
}

}  // namespace

std::string describe(SerializeProblem problem) {
    using enum SerializeProblem;
    switch (problem) {
        case FileTooLarge:
            return fmt::format("the file would be larger than {} bytes", MAX_SETTINGS_FILE_BYTES);
        case NestedTooDeep: return fmt::format("a value is nested more than {} deep", MAX_TOML_NESTING);
        case TextNotUtf8: return "a text is not valid UTF-8";
        case PathNotUtf8: return "path contains invalid UTF-8 characters";
        case NumberTooLarge: return "a number is too large";
    }
    std::unreachable();
}

namespace {

/// What follows the leading path, or the whole text where there is none.
std::string reason(const ConfigError& error) {
    using E = ConfigError;
    return match(
        error.value,
        [](const E::NoConfigDir&) -> std::string {
            return "could not determine the configuration directory for this user";
        },
        [](const E::Io& e) { return describe(e.error); },
        [](const E::TooLarge& e) { return fmt::format("file is larger than {} bytes", e.limit); },
        [](const E::NotUtf8&) -> std::string { return "file is not valid UTF-8"; },
        [](const E::Syntax& e) {
            return fmt::format("TOML syntax error at line {}, column {}: {}", e.line, e.column,
                               syntax_problem_text(e.problem, e.message));
        },
        [](const E::Invalid& e) { return e.message; },
        [](const E::FormatVersionMissing&) -> std::string { return "`format_version` is missing"; },
        [](const E::FormatVersionNotInteger&) -> std::string {
            return "`format_version` must be an integer";
        },
        [](const E::UnsupportedFormatVersion& e) {
            return fmt::format("format version {} is not supported (this build reads versions {} to {})",
                               e.found, e.min, e.max);
        },
        [](const E::InvalidValues& e) {
            return fmt::format("{} invalid value(s); first: {}", e.issues.size(),
                               e.issues.empty() ? "" : describe(e.issues.front()));
        },
        [](const E::NotExport&) -> std::string { return "not a brisvane export file"; },
        [](const E::RefusingToOverwrite& e) {
            const ConfigError& cause = *e.cause;
            return fmt::format("refusing to overwrite {}: the existing file could not be read ({})",
                               display_path(e.path),
                               names_same_path(cause, e.path) ? reason(cause) : describe(cause));
        },
        [](const E::Serialize& e) { return "could not serialize settings: " + describe(e.problem); });
}

}  // namespace

std::string describe(const ConfigError& error) {
    const Path* path = leading_path(error);
    return path ? display_path(*path) + ": " + reason(error) : reason(error);
}

const Path* leading_path(const ConfigError& error) {
    using E = ConfigError;
    return match(
        error.value, [](const E::NoConfigDir&) -> const Path* { return nullptr; },
        [](const E::RefusingToOverwrite&) -> const Path* { return nullptr; },
        [](const auto& e) -> const Path* { return &e.path; });
}

bool names_same_path(const ConfigError& error, const Path& path) {
    const Path* own = leading_path(error);
    return own && *own == path;
}

}  // namespace brisvane::config
