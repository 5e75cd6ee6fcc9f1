#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "brisvane/base/io_error.hpp"
#include "brisvane/base/path.hpp"
#include "brisvane/base/result.hpp"
#include "brisvane/config/issue.hpp"

namespace brisvane::config {

/// Why settings cannot be written.
enum class SerializeProblem { FileTooLarge, NestedTooDeep, TextNotUtf8, PathNotUtf8, NumberTooLarge };

/// The English text of the problem.
std::string describe(SerializeProblem problem);

/// What is wrong in a file that is not TOML. The parser's own words are kept for the kinds after
/// `NestedTooDeep`.
enum class SyntaxProblem {
    DuplicateKey,
    UnknownEscape,
    NestedTooDeep,
    ExpectedEquals,
    ExpectedCommentOrWhitespace,
    EndOfFile,
    ControlCharacter,
    Other,
};

/// What a value of a settings file is, as a reading error names it.
enum class ValueKind { String, Integer, Float, Boolean, Datetime, Sequence, Map, UnitVariant };

/// What a value of a settings file should have been.
struct ExpectedValue {
    enum class Kind {
        Boolean,
        Float,
        Unsigned,
        String,
        PathString,
        Sequence,
        Record,
        Array,
        FewerElements,
        VariantIdentifier,
        StringOnly,
    };
    Kind kind = Kind::String;
    /// The bits of an unsigned number, or the length of an array.
    std::size_t size = 0;
    /// The name of a record, in English.
    std::string name;
};

/// Why a value of a settings file cannot be read. It quotes nothing from the file.
struct DecodeProblem {
    enum class Kind {
        InvalidType,
        InvalidValue,
        InvalidLength,
        MissingField,
        NoEntry,
        ManyEntries,
        PayloadNotTable,
        PayloadNotEmpty,
        UnknownVariant,
        InvalidColour,
    };
    Kind kind = Kind::InvalidType;
    ValueKind found = ValueKind::String;
    ExpectedValue expected;
    /// The number of elements, for `InvalidLength`.
    std::size_t length = 0;
    /// The key that is missing, for `MissingField`.
    std::string field;
    /// The spellings that are known, for `UnknownVariant`.
    std::vector<std::string> variants;
};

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
        /// The parser's own words, for the kinds that keep them.
        std::string message;
        /// From 1, columns in characters; 0 when the place is unknown.
        std::size_t line;
        std::size_t column;
    };
    struct Invalid {
        Path path;
        /// The English text, which names the keys down to the value.
        std::string message;
        DecodeProblem problem;
        /// The keys down to the value, joined by "."; empty at the top of the file.
        std::string key_path;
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
