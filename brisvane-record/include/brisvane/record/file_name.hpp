#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "brisvane/base/result.hpp"
#include "brisvane/platform/local_time.hpp"

namespace brisvane::record {

inline constexpr std::size_t MAX_FILE_NAME_BYTES = 200;

struct FileNameTemplateError {
    struct UnknownPlaceholder {
        std::string name;
    };
    struct Unclosed {};
    struct Empty {};
    struct ForbiddenCharacter {
        char32_t character;

        /// The character in single quotes, escaped if it cannot be seen.
        [[nodiscard]] std::string quoted() const;
    };
    struct TooLong {};

    std::variant<UnknownPlaceholder, Unclosed, Empty, ForbiddenCharacter, TooLong> value;
};

std::string describe(const FileNameTemplateError& error);

/// What stands for {profile}, {host}, {date} (YYYYMMDD) and {time} (HHMMSS).
struct FileNameValues {
    std::string profile;
    std::string host;
    platform::LocalTime time;
};

/// The name of a plain file, valid on every system. A character that no file name may hold is an error in
/// the template and becomes "_" in a value.
Result<std::string, FileNameTemplateError> expand_file_name_template(std::string_view name_template,
                                                                     const FileNameValues& values);

}  // namespace brisvane::record
