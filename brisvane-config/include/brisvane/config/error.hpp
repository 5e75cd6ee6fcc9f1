#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "brisvane/base/io_error.hpp"
#include "brisvane/base/path.hpp"
#include "brisvane/base/result.hpp"
#include "brisvane/config/issue.hpp"

namespace brisvane::config {

/// Why settings cannot be written.
enum class SerializeProblem { FileTooLarge, NestedTooDeep, TextNotUtf8, PathNotUtf8, NumberTooLarge };

/// The English text of the problem.
std::string describe(SerializeProblem problem);

/// What is wrong in a file that is not TOML, where this program names it itself.
enum class SyntaxProblem { DuplicateKey, UnknownEscape, NestedTooDeep, Other };

/// What went wrong with a settings file. No message in it quotes a value from the file.
struct ConfigError {
    struct NoConfigDir {};
    struct Io {
        Path path;
        IoError error;
    };
    struct TooLarge {
        Path path;
        std::uint64_t limit;
    };
    struct NotUtf8 {
        Path path;
    };
    struct Syntax {
        Path path;
        SyntaxProblem problem;
        /// The parser's own words, for `Other`.
        std::string message;
        /// From 1, columns in characters; 0 when the place is unknown.
        std::size_t line;
        std::size_t column;
    };
    struct Invalid {
        Path path;
        std::string message;
    };
    struct FormatVersionMissing {
        Path path;
    };
    struct FormatVersionNotInteger {
        Path path;
    };
    struct UnsupportedFormatVersion {
        Path path;
        std::int64_t found;
        std::uint32_t min;
        std::uint32_t max;
    };
    struct InvalidValues {
        Path path;
        IssueList issues;
    };
    struct NotExport {
        Path path;
    };
    struct RefusingToOverwrite {
        Path path;
        /// Never null.
        std::shared_ptr<const ConfigError> cause;
    };
    struct Serialize {
        Path path;
        SerializeProblem problem;
    };

    std::variant<NoConfigDir, Io, TooLarge, NotUtf8, Syntax, Invalid, FormatVersionMissing,
                 FormatVersionNotInteger, UnsupportedFormatVersion, InvalidValues, NotExport,
                 RefusingToOverwrite, Serialize>
        value;
};

template <class T>
using ConfigResult = Result<T, ConfigError>;

/// The English text of the error, which names the file.
std::string describe(const ConfigError& error);

}  // namespace brisvane::config
