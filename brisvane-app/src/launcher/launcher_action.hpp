#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <variant>

#include "brisvane/session/destination.hpp"

namespace brisvane::app {

/// A folder's path, or nothing for the top level.
using FolderOrTop = std::optional<std::string>;

/// What the user asked for on the connections screen. An index is a position in the list of profiles as it
/// was in the frame that made the action.
struct LauncherAction {
    struct Connect {
        std::size_t index = 0;
    };
    struct ConnectDestination {
        session::Destination destination;
    };
    struct NewProfile {
        FolderOrTop folder;
    };
    struct EditProfile {
        std::size_t index = 0;
    };
    struct EditFolderSettings {
        std::string path;
    };

    // The rest change the list.
    struct DuplicateProfile {
        std::size_t index = 0;
    };
    struct DeleteProfile {
        std::size_t index = 0;
    };
    struct MoveProfile {
        FolderOrTop to;
        std::size_t index = 0;
    };
    struct CopyProfile {
        FolderOrTop to;
        std::size_t index = 0;
    };
    struct CreateFolder {
        std::string name;
        FolderOrTop parent;
    };
    struct RenameFolder {
        std::string path;
        std::string new_name;
    };
    struct DeleteFolder {
        std::string path;
    };
    struct MoveFolder {
        std::string path;
        FolderOrTop to;
    };
    struct CopyFolder {
        std::string path;
        FolderOrTop to;
    };
    struct SetFolderCollapsed {
        std::string path;
        bool collapsed = false;
    };
    struct ReorderFolder {
        std::string path;
        /// The sibling to stand in front of; nothing for the end.
        std::optional<std::string> before;
    };

    std::variant<Connect, ConnectDestination, NewProfile, EditProfile, EditFolderSettings, DuplicateProfile,
                 DeleteProfile, MoveProfile, CopyProfile, CreateFolder, RenameFolder, DeleteFolder,
                 MoveFolder, CopyFolder, SetFolderCollapsed, ReorderFolder>
        value;
};

}  // namespace brisvane::app
