/*
 * Finds the user's folders through the Windows shell and the program's folder through its module
 * name. Any lookup that fails gives nothing rather than a guessed path.
 */
#include "brisvane/platform/user_folders.hpp"

#include <windows.h>

#include <shlobj.h>

#include "brisvane/base/scope_exit.hpp"
#include "windows/system.hpp"

namespace brisvane::platform {
namespace {

std::optional<Path> known_folder(const KNOWNFOLDERID& id) {
    wchar_t* text = nullptr;
    // The guard holds `text` by reference and so frees what the call stored, after the returned
    // `Path` has copied it. Freeing null does nothing, which covers a failure.
    const ScopeExit free_text([&] { ::CoTaskMemFree(text); });
    if (FAILED(::SHGetKnownFolderPath(id, 0, nullptr, &text))) return std::nullopt;
    return Path(text);
}

}  // namespace

std::optional<UserFolders> project_dirs() {
    const auto local = known_folder(FOLDERID_LocalAppData);
    const auto roaming = known_folder(FOLDERID_RoamingAppData);
    if (!local || !roaming) return std::nullopt;
    return UserFolders{*roaming / "brisvane" / "config", *local / "brisvane" / "data"};
}

std::optional<Path> home_dir() {
    return known_folder(FOLDERID_Profile);
}

std::optional<Path> program_dir() {
    const auto program =
        read_wide_text([](wchar_t* text, DWORD size) { return ::GetModuleFileNameW(nullptr, text, size); });
    if (!program) return std::nullopt;
    return Path(*program).parent_path();
}

}  // namespace brisvane::platform
