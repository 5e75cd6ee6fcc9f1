#pragma once

#include <cstdint>

#include "launcher/launcher_rows.hpp"
#include "launcher/list_changes.hpp"
#include "launcher/profile_mark.hpp"
#include "launcher/quick_connect.hpp"

namespace brisvane::app {

/// A question that the connections screen is asking.
struct LauncherPrompt {
    struct NewFolder {
        std::string name;
        FolderOrTop parent;
    };
    struct RenameFolder {
        std::string path;
        std::string name;
    };
    struct DeleteFolder {
        std::string path;
        /// How many profiles the user is told will go with it.
        std::size_t count = 0;
    };
    struct DeleteProfile {
        ProfileMark profile;
    };

    std::variant<NewFolder, RenameFolder, DeleteFolder, DeleteProfile> value;
};

/// What the connections screen of one tab remembers between frames.
struct LauncherState {
    std::string search;
    /// The search result that Enter connects to.
    std::size_t selected_entry = 0;
    bool scroll_to_entry = false;

    /// The top-level folder that the list shows.
    FolderOrTop folder_filter;
    /// The profile that was last saved, moved or copied.
    std::optional<ProfileMark> highlighted_profile;
    bool scroll_to_highlight = false;

    std::optional<LauncherPrompt> prompt;
    QuickConnect quick_connect;

    /// The rows, and what they were made from.
    struct RowsKey {
        std::uint64_t revision = 0;
        FolderOrTop folder;
        std::string query;

        bool operator==(const RowsKey&) const = default;
    };
    std::optional<RowsKey> rows_key;
    LauncherTree tree;
    LauncherRows rows;
};

/// Choosing another folder ends the highlight.
void set_folder_filter(LauncherState& state, FolderOrTop folder);

/// Brings into view what a change of the list has selected.
void show_selection(LauncherState& state, const config::ProfileList& list, const Selection& selection);

/// Makes the state agree with `list`, whose `revision` changes whenever it does, and the rows with the state.
void refresh_launcher(LauncherState& state, const config::ProfileList& list, std::uint64_t revision);

bool is_searching(const LauncherState& state);

}  // namespace brisvane::app
