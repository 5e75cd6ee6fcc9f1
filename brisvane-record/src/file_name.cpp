/*
 * Expands a template such as "{host}-{date}.log" into one file name. Literal text and inserted
 * values are held to the same set of forbidden characters, but with different results: in the
 * template one is an error, in a value it becomes "_". Only when the whole name is joined are its
 * ending, device names and length dealt with, since these depend on the result and not on its
 * parts.
 */
#include "brisvane/record/file_name.hpp"

#include <optional>

#include <fmt/core.h>

#include "brisvane/base/file_name.hpp"
#include "brisvane/base/match.hpp"
#include "brisvane/base/text.hpp"
#include "brisvane/base/utf8.hpp"

namespace brisvane::record {
namespace {

using Error = FileNameTemplateError;

bool is_forbidden(char32_t character) {
    return is_control(character) || std::u32string_view(UR"(/\:*?"<>|)").contains(character);
}

// Works on characters, not bytes, so each forbidden one becomes a single "_": "a:b/c" gives
// "a_b_c".
std::string without_forbidden(std::string_view value) {
    std::string safe;
    for (const char32_t character : Characters(value))
        append_utf8(safe, is_forbidden(character) ? '_' : character);
    return safe;
}

// Names are compared exactly, so "Date" is unknown, and so is the empty name of "{}". Numbers are
// padded with zeros to keep the width fixed: 7 March 2024 gives "20240307".
Result<std::string, Error> value_of(std::string_view placeholder, const FileNameValues& values) {
    const platform::LocalTime& time = values.time;
    if (placeholder == "profile") return without_forbidden(values.profile);
    if (placeholder == "host") return without_forbidden(values.host);
    if (placeholder == "date") return fmt::format("{:04}{:02}{:02}", time.year, time.month, time.day);
    if (placeholder == "time") return fmt::format("{:02}{:02}{:02}", time.hour, time.minute, time.second);
    return fail(Error{Error::UnknownPlaceholder{std::string(placeholder)}});
}

/// Windows drops a final dot or space and opens devices by name; ".." is a folder everywhere.
void make_plain(std::string& name) {
    // Changing the last character is enough, as the name then ends in "_": ".." becomes "._" and
    // "a.." becomes "a._".
    if (name.ends_with('.') || name.ends_with(' ')) name.back() = '_';
    if (is_device_name(name)) name.insert(0, "_");
}

}  // namespace

std::string FileNameTemplateError::ForbiddenCharacter::quoted() const {
    // Handled apart because quote() builds its text for double quotes, which are exchanged for
    // single ones below.
    if (character == '"') return "'\"'";
    std::string text;
    append_utf8(text, character);
    text = quote(text);
    text.front() = text.back() = '\'';
    return text;
}

std::string describe(const FileNameTemplateError& error) {
    return match(
        error.value,
        [](const Error::UnknownPlaceholder& e) {
            return "unknown placeholder {" + e.name + "} in the file name";
        },
        [](Error::Unclosed) -> std::string { return "a { in the file name is not closed"; },
        [](Error::Empty) -> std::string { return "the file name is empty"; },
        [](Error::ForbiddenCharacter e) { return "the file name may not contain " + e.quoted(); },
        [](Error::TooLong) {
            return fmt::format("the file name is longer than {} bytes", MAX_FILE_NAME_BYTES);
        });
}

Result<std::string, FileNameTemplateError> expand_file_name_template(std::string_view name_template,
                                                                     const FileNameValues& values) {
    std::string name;
    for (std::string_view rest = name_template; !rest.empty();) {
        if (rest.starts_with('{')) {
            // For "{host}-x" the brace closes at 5, so the placeholder is the 4 characters from 1,
            // and 6 are taken off to leave "-x". A "}" without a "{" before it is ordinary text.
            const std::size_t close = rest.find('}');
            if (close == std::string_view::npos) return fail(Error{Error::Unclosed{}});
            // The value goes straight into the name and is not scanned again, so a host called
            // "{date}" stays as it is.
            name += BRISVANE_TRY(value_of(rest.substr(1, close - 1), values));
            rest.remove_prefix(close + 1);
        } else {
            const Utf8Step step = decode_utf8(rest);
            if (is_forbidden(step.character)) return fail(Error{Error::ForbiddenCharacter{step.character}});
            append_utf8(name, step.character);
            rest.remove_prefix(step.length);
        }
    }
    // Must come before make_plain(), which would turn a name of one space into "_" and so hide
    // that it is empty.
    if (trim(name).empty()) return fail(Error{Error::Empty{}});
    make_plain(name);
    // Checked last, because make_plain() may add a character. The limit counts UTF-8 bytes.
    if (name.size() > MAX_FILE_NAME_BYTES) return fail(Error{Error::TooLong{}});
    return name;
}

}  // namespace brisvane::record
