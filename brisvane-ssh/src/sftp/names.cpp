/*
 * Works on names and paths from both sides of a transfer: it renders them for display, tests
 * whether a remote name can serve as a local one, and splits or joins paths. Display runs through
 * one loop that takes a name apart piece by piece, escapes invalid bytes and invisible characters,
 * and cuts long results. The test changes nothing: it gives back the same view or the first
 * problem it meets. Remote paths are plain strings separated by "/", while local ones go through
 * the platform's path type.
 */
#include "brisvane/ssh/sftp/names.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "brisvane/base/file_name.hpp"
#include "brisvane/base/match.hpp"
#include "brisvane/base/text.hpp"
#include "brisvane/base/utf8.hpp"
#include "brisvane/platform/paths.hpp"

namespace brisvane::ssh {
namespace {

// Counted in characters of the escaped text, not in bytes of the name.
constexpr std::size_t MAX_DISPLAY_NAME_CHARS = 1024;
/// A local name is shorter than this.
constexpr std::size_t MAX_LOCAL_NAME_BYTES = 256;

// Besides controls and direction marks, these are the soft hyphen, the zero-width space and
// joiners, the line and paragraph separators, the word joiner with the invisible operators, and
// the byte order mark.
bool is_invisible(char32_t character) {
    return is_control(character) || is_direction_mark(character) || character == 0x00AD ||
           (character >= 0x200B && character <= 0x200D) || character == 0x2028 || character == 0x2029 ||
           (character >= 0x2060 && character <= 0x2064) || character == 0xFEFF;
}

/// Takes one character, or one invalid byte, off the name and gives the text that shows it.
std::string take_display_piece(std::string_view& name, bool doubles_backslash) {
    const Utf8Step step = decode_utf8(name);
    const bool valid = step.status == Utf8Step::Status::Valid;
    // An invalid sequence gives up a single byte, so decoding resumes at the very next one: the
    // bytes FF 41 become \xff and then A.
    const std::string_view taken = name.substr(0, valid ? step.length : 1);
    name.remove_prefix(taken.size());

    if (!valid) return fmt::format("\\x{:02x}", static_cast<unsigned char>(taken.front()));
    // Doubling tells a real backslash from an escape: a name that holds the four characters \x41
    // is shown as \\x41.
    if (step.character == '\\' && doubles_backslash) return "\\\\";
    if (is_invisible(step.character)) return fmt::format("\\u{{{:x}}}", std::uint32_t{step.character});
    return std::string(taken);
}

std::string escape_for_display(std::string_view name, bool doubles_backslash) {
    std::string shown;
    shown.reserve(std::min(name.size(), MAX_DISPLAY_NAME_CHARS));
    for (std::size_t characters = 0; !name.empty();) {
        const std::string piece = take_display_piece(name, doubles_backslash);
        characters += count_characters(piece);
        // The piece is counted before it is added, so an escape is never cut in half. A name of
        // 1024 plain characters stays whole, and the 1025th brings the ellipsis instead.
        if (characters > MAX_DISPLAY_NAME_CHARS) return shown + "…";
        shown += piece;
    }
    return shown;
}

}  // namespace

std::string escape_remote_name(std::string_view name) {
    return escape_for_display(name, true);
}

std::string escape_local_path(const Path& path) {
    // Where a path is bytes, those that are not UTF-8 are shown one by one, as in a remote name. Where a
    // backslash separates folders, no name holds one, so it is shown as it is.
    const Path::string_type& units = path.native();
    const bool is_bytes = sizeof(Path::value_type) == 1;
    // The temporary string lives until the call has returned, which is long enough because the
    // result is a string of its own.
    return escape_for_display(is_bytes ? std::string(units.begin(), units.end()) : display_path(path),
                              Path::preferred_separator != '\\');
}

std::string describe(LocalNameProblem problem) {
    using enum LocalNameProblem;
    switch (problem) {
        case Empty: return "the name is empty";
        case DotOrDotDot: return "the name is . or ..";
        case NotUtf8: return "the name is not UTF-8";
        case PathSeparator: return "the name contains a path separator, a drive or a colon";
        case ControlCharacter: return "the name contains a control character";
        case BidiCharacter: return "the name contains a character that reorders text";
        case WindowsForbiddenCharacter: return "the name contains a character Windows does not allow";
        case WindowsDeviceName: return "the name is a device name of Windows";
        case TrailingDotOrSpace: return "the name ends with a dot or a space";
        case TooLong: return "the name is too long";
    }
    std::unreachable();
}

// The order decides what is reported when several problems apply: ".." also ends with a dot but
// counts as DotOrDotDot. UTF-8 is settled before the checks that look at whole characters. The
// view returned borrows the caller's text.
Result<std::string_view, LocalNameProblem> check_local_name(std::string_view name) {
    using enum LocalNameProblem;
    const auto has_any_of = [name](std::string_view characters) {
        return name.find_first_of(characters) != std::string_view::npos;
    };
    if (name.empty()) return fail(Empty);
    // 255 bytes still pass, 256 do not.
    if (name.size() >= MAX_LOCAL_NAME_BYTES) return fail(TooLong);
    if (!is_valid_utf8(name)) return fail(NotUtf8);
    if (name == "." || name == "..") return fail(DotOrDotDot);
    // Refused on every platform, so that neither a\b nor C:x can be taken for a path or a drive on
    // Windows.
    if (has_any_of("/\\:")) return fail(PathSeparator);
    if (contains_character(name, is_control)) return fail(ControlCharacter);
    if (contains_character(name, is_direction_mark)) return fail(BidiCharacter);
    if (has_any_of("<>|?*\"")) return fail(WindowsForbiddenCharacter);
    // Windows drops these endings, so "a." would land on the file "a".
    if (name.ends_with('.') || name.ends_with(' ')) return fail(TrailingDotOrSpace);
    if (is_device_name(name)) return fail(WindowsDeviceName);
    return name;
}

// An empty directory adds no slash, so the name stays relative: "" and "a" give "a", while "/" and
// "a" give "/a".
std::string join_remote_path(std::string_view directory, std::string_view name) {
    const bool needs_slash = !directory.empty() && !directory.ends_with('/');
    return fmt::format("{}{}{}", directory, needs_slash ? "/" : "", name);
}

std::string_view remote_file_name(std::string_view path) {
    while (path.ends_with('/')) path.remove_suffix(1);
    // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole path is the name.
    // "/a/b//" gives "b", and "/" gives an empty view.
    return path.substr(path.rfind('/') + 1);
}

std::optional<std::string> remote_parent_folder(std::string_view path) {
    while (path.size() > 1 && path.ends_with('/')) path.remove_suffix(1);
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return std::nullopt;
    // At least one character is kept, so that the root survives: "/a" gives "/", "/a/b/" gives
    // "/a", and "/" is its own parent. A bare "a" has already given nothing.
    return std::string(path.substr(0, std::max<std::size_t>(slash, 1)));
}

std::optional<Path> local_file_name(const Path& path) {
    Path name;
    for (const Path& component : platform::below_root(path)) {
        // The last component that counts wins: "a/b/." gives "b". A final ".." is kept here so
        // that the check below can refuse it, as it names no file.
        if (!component.empty() && component != ".") name = component;
    }
    if (name.empty() || name == "..") return std::nullopt;
    return name;
}

std::string transfer_display_name(const TransferPath& path) {
    return match(
        path, [](const Path& local) { return display_path(local_file_name(local).value_or(local)); },
        [](const std::string& remote) {
            // Empty for a path made of slashes alone, in which case the path itself is shown.
            const std::string_view name = remote_file_name(remote);
            return escape_remote_name(name.empty() ? std::string_view(remote) : name);
        });
}

}  // namespace brisvane::ssh
