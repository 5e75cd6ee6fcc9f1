/*
 * Turns the failures of loading and saving settings into one-line English texts. The `describe`
 * overload for `ConfigError` picks a text by the alternative that the error holds, and for most of
 * them `about` puts the path of the file in front. Nested problems go through their own text
 * function first, so a syntax or serialisation problem becomes the tail of the longer message.
 */
#include "brisvane/config/error.hpp"

#include <utility>

#include <fmt/core.h>

#include "brisvane/base/match.hpp"
#include "brisvane/config/files.hpp"

namespace brisvane::config {
namespace {

// The path is joined on outside the format call, so braces in a file name are not read as
// placeholders.
template <class... Values>
std::string about(const Path& path, fmt::format_string<Values...> text, Values&&... values) {
    return display_path(path) + ": " + fmt::format(text, std::forward<Values>(values)...);
}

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
    // The switch has no default and lists its enumerators, so a compiler can warn when a new one
    // has no text. A value outside the enumeration would reach this point, which is undefined
    // behaviour.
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

// Calls itself for the cause of a refused overwrite, so `cause` must point to an error there.
// Message texts are passed as arguments to "{}" and not as the format, since they may contain
// braces themselves.
std::string describe(const ConfigError& error) {
    using E = ConfigError;
    return match(
        error.value,
        [](const E::NoConfigDir&) -> std::string {
            return "could not determine the configuration directory for this user";
        },
        [](const E::Io& e) { return about(e.path, "{}", describe(e.error)); },
        [](const E::TooLarge& e) { return about(e.path, "file is larger than {} bytes", e.limit); },
        [](const E::NotUtf8& e) { return about(e.path, "file is not valid UTF-8"); },
        [](const E::Syntax& e) {
            return about(e.path, "TOML syntax error at line {}, column {}: {}", e.line, e.column,
                         syntax_problem_text(e.problem, e.message));
        },
        [](const E::Invalid& e) { return about(e.path, "{}", e.message); },
        [](const E::FormatVersionMissing& e) { return about(e.path, "`format_version` is missing"); },
        [](const E::FormatVersionNotInteger& e) {
            return about(e.path, "`format_version` must be an integer");
        },
        [](const E::UnsupportedFormatVersion& e) {
            return about(e.path, "format version {} is not supported (this build reads versions {} to {})",
                         e.found, e.min, e.max);
        },
        [](const E::InvalidValues& e) {
            // The count covers the whole list, while the text quotes just the first issue. Calling
            // `front` on an empty list is undefined, hence the check.
            return about(e.path, "{} invalid value(s); first: {}", e.issues.size(),
                         e.issues.empty() ? "" : describe(e.issues.front()));
        },
        [](const E::NotExport& e) { return about(e.path, "not a brisvane export file"); },
        [](const E::RefusingToOverwrite& e) {
            return fmt::format("refusing to overwrite {}: the existing file could not be read ({})",
                               display_path(e.path), describe(*e.cause));
        },
        [](const E::Serialize& e) {
            return about(e.path, "could not serialize settings: {}", describe(e.problem));
        });
}

}  // namespace brisvane::config
