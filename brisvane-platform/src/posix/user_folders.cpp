/*
 * Finds the user's and the program's folders. For the user's, the environment is asked first; a
 * missing or relative value leads to a default below the home folder, and the home folder itself
 * falls back to the account database.
 */
#include "brisvane/platform/user_folders.hpp"

#include <array>
#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

#include "brisvane/platform/file_system.hpp"

namespace brisvane::platform {
namespace {

// A relative folder would move with the current one, so it counts as not given.
std::optional<Path> if_absolute(const char* text) {
    if (text == nullptr || *text != '/') return std::nullopt;
    return Path(text);
}

std::optional<Path> home_of_account() {
    passwd account{};
    passwd* found = nullptr;
    // `account` points into this buffer, so the folder is copied into a Path before the buffer
    // goes.
    std::array<char, 16'384> strings{};
    ::getpwuid_r(::getuid(), &account, strings.data(), strings.size(), &found);
    return found == nullptr ? std::nullopt : if_absolute(found->pw_dir);
}

std::optional<Path> base_folder(const char* variable, const char* below_home) {
    if (auto folder = if_absolute(std::getenv(variable))) return folder;
    if (const auto home = home_dir()) return *home / below_home;
    return std::nullopt;
}

}  // namespace

std::optional<UserFolders> project_dirs() {
    const auto config = base_folder("XDG_CONFIG_HOME", ".config");
    const auto data = base_folder("XDG_DATA_HOME", ".local/share");
    if (!config || !data) return std::nullopt;
    // With XDG_CONFIG_HOME unset and HOME=/home/me, the first is /home/me/.config/brisvane/config.
    return UserFolders{*config / "brisvane" / "config", *data / "brisvane" / "data"};
}

std::optional<Path> home_dir() {
    if (auto home = if_absolute(std::getenv("HOME"))) return home;
    return home_of_account();
}

std::optional<Path> program_dir() {
    // This link leads to the running program, whatever the current folder is.
    const auto program = resolve_path("/proc/self/exe");
    if (!program) return std::nullopt;
    return program->parent_path();
}

}  // namespace brisvane::platform
