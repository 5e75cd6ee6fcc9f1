/*
 * Converts paths between their native form and UTF-8, going through UTF-16 where native units are
 * wide. A path that isn't valid Unicode gives nullopt from path_to_utf8 but replacement characters
 * from display_path.
 */
#include "brisvane/base/path.hpp"

#include "brisvane/base/utf8.hpp"

namespace brisvane {
namespace {

// A native path is bytes on some systems and UTF-16 on others.
constexpr bool IS_WIDE = sizeof(Path::value_type) > 1;

// Copies unit by unit without transcoding. Both sides of each IS_WIDE branch are compiled on every
// platform, so plain assignment between the string types wouldn't do.
template <class To, class From>
To copy_units(const From& text) {
    return To(text.begin(), text.end());
}

}  // namespace

Path path_from_utf8(std::string_view text) {
    return IS_WIDE ? copy_units<Path::string_type>(utf16_from_utf8(text))
                   : copy_units<Path::string_type>(text);
}

std::optional<std::string> path_to_utf8(const Path& path) {
    if (IS_WIDE) return utf8_from_utf16(copy_units<std::u16string>(path.native()));
    auto text = copy_units<std::string>(path.native());
    if (!is_valid_utf8(text)) return std::nullopt;
    return text;
}

std::string display_path(const Path& path) {
    return IS_WIDE ? lossy_utf8_from_utf16(copy_units<std::u16string>(path.native()))
                   : lossy_utf8(copy_units<std::string>(path.native()));
}

}  // namespace brisvane
