#pragma once

// What each action of the connections screen does to the list of profiles.

#include "brisvane/base/result.hpp"
#include "brisvane/config/profile_list.hpp"
#include "launcher/launcher_action.hpp"

namespace brisvane::app {

/// Why an action is refused.
struct LauncherError {
    struct InvalidFolderName {};
    struct FolderGone {};
    struct ProfileGone {};
    struct FolderExists {
        std::string path;
    };
    struct FolderIntoItself {};
    struct ProfileExists {
        std::string name;
        FolderOrTop folder;
    };

    std::variant<InvalidFolderName, FolderGone, ProfileGone, FolderExists, FolderIntoItself, ProfileExists>
        value;
};

std::string launcher_error_text(const LauncherError& error);

/// What the screen is to show once a change has been saved.
struct Selection {
    struct Keep {};
    struct Clear {};
    struct Profile {
        std::size_t index = 0;
    };
    struct Folder {
        std::string path;
    };

    std::variant<Keep, Clear, Profile, Folder> value;
};

using ChangeResult = Result<Selection, LauncherError>;

// Each changes `list`, and expands the folders above what it selects. One that refuses changes nothing.
ChangeResult change_list(config::ProfileList& list, const LauncherAction::DuplicateProfile& action);
ChangeResult change_list(config::ProfileList& list, const LauncherAction::DeleteProfile& action);
ChangeResult change_list(config::ProfileList& list, const LauncherAction::MoveProfile& action);
ChangeResult change_list(config::ProfileList& list, const LauncherAction::CopyProfile& action);
ChangeResult change_list(config::ProfileList& list, const LauncherAction::CreateFolder& action);
ChangeResult change_list(config::ProfileList& list, const LauncherAction::RenameFolder& action);
ChangeResult change_list(config::ProfileList& list, const LauncherAction::DeleteFolder& action);
ChangeResult change_list(config::ProfileList& list, const LauncherAction::MoveFolder& action);
ChangeResult change_list(config::ProfileList& list, const LauncherAction::CopyFolder& action);
ChangeResult change_list(config::ProfileList& list, const LauncherAction::SetFolderCollapsed& action);
ChangeResult change_list(config::ProfileList& list, const LauncherAction::ReorderFolder& action);

/// Puts `profile` in the place of the one at `index`, whose folder stays even if that empties it, or else at
/// the end.
Selection put_profile(config::ProfileList& list, std::optional<std::size_t> index,
                      config::StoredProfile profile);

}  // namespace brisvane::app
