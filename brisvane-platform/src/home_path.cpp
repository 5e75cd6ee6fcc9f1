#include <algorithm>

#include "brisvane/platform/paths.hpp"
#include "brisvane/platform/user_folders.hpp"

namespace brisvane::platform {
namespace {

// Settings made on Windows write "~\.ssh\key", and mean the same elsewhere.
bool is_separator(Path::value_type unit) {
    return unit == '/' || unit == '\\';
}

}  // namespace

std::optional<Path> ssh_dir() {
    return home_dir().transform([](const Path& home) { return home / ".ssh"; });
}

bool starts_with_home(const Path& path) {
    const auto& text = path.native();
    return text.starts_with('~') && (text.size() == 1 || is_separator(text[1]));
}

Path expand_home_path(const Path& path) {
    if (!starts_with_home(path)) return path;
    const auto home = home_dir();
    if (!home || is_network_path(*home)) return path;

    const auto& text = path.native();
    Path::string_type rest(std::find_if_not(text.begin() + 1, text.end(), is_separator), text.end());
    if (rest.empty()) return *home;
    std::ranges::replace_if(rest, is_separator, Path::preferred_separator);
    // Joined as text, since joining paths lets a drive letter in the rest replace the home folder.
    return (*home / "").native() + rest;
}

}  // namespace brisvane::platform
