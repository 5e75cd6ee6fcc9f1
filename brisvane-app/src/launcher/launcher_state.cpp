#include "launcher/launcher_state.hpp"

#include <algorithm>

#include "brisvane/base/match.hpp"
#include "brisvane/base/text.hpp"
#include "brisvane/config/folders.hpp"

namespace brisvane::app {

namespace {

/// Changes the filter if it hides `folder`.
void reveal_folder(LauncherState& state, const FolderOrTop& folder) {
    if (!state.folder_filter || config::is_in_folder(folder, *state.folder_filter)) return;
    state.folder_filter = folder.transform([](const auto& path) { return path.substr(0, path.find('/')); });
}

void follow_list(LauncherState& state, const config::ProfileList& list) {
    if (state.highlighted_profile) {
        state.highlighted_profile =
            find_marked(list.profiles, *state.highlighted_profile).transform([&](std::size_t index) {
                return mark_profile(list.profiles, index);
            });
    }
    if (state.folder_filter && !config::folder_known(list, *state.folder_filter)) state.folder_filter.reset();
}

}  // namespace

void set_folder_filter(LauncherState& state, FolderOrTop folder) {
    if (folder == state.folder_filter) return;
    state.folder_filter = std::move(folder);
    state.highlighted_profile.reset();
}

void show_selection(LauncherState& state, const config::ProfileList& list, const Selection& selection) {
    match(
        selection.value, [](Selection::Keep) {}, [&](Selection::Clear) { state.highlighted_profile.reset(); },
        [&](Selection::Profile profile) {
            state.highlighted_profile = mark_profile(list.profiles, profile.index);
            state.scroll_to_highlight = true;
            reveal_folder(state, list.profiles[profile.index].folder);
        },
        [&](const Selection::Folder& folder) { reveal_folder(state, folder.path); });
}

void refresh_launcher(LauncherState& state, const config::ProfileList& list, std::uint64_t revision) {
    if (!state.rows_key || state.rows_key->revision != revision) {
        follow_list(state, list);
        state.tree = launcher_tree(list);
    }
    LauncherState::RowsKey key{revision, state.folder_filter, std::string(trim(state.search))};
    if (key != state.rows_key) {
        state.rows = launcher_rows(list, state.tree, key.folder, key.query);
        state.rows_key = std::move(key);
    }
    state.selected_entry =
        std::min(state.selected_entry, std::max<std::size_t>(state.rows.rows.size(), 1) - 1);
}

bool is_searching(const LauncherState& state) {
    return !trim(state.search).empty();
}

}  // namespace brisvane::app
