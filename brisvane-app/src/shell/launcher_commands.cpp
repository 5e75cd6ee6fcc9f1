/*
 * Turns actions of the connections screen and confirmed editors into new tabs, dialogs or a
 * changed profile list. Changes are made on a copy of `app.profiles`, which is handed to
 * `save_profiles` only once it has passed the checks, so a refusal leaves the list in use as it
 * was. The editors make a round trip: an action opens one through the dialog slot, and its
 * confirmation comes back to `store_edited_profile` or `store_folder_settings`.
 */
#include "shell/launcher_commands.hpp"

#include "brisvane/base/match.hpp"
#include "brisvane/config/folders.hpp"
#include "brisvane/config/profile.hpp"
#include "shell/dialog_slot.hpp"
#include "shell/saving.hpp"
#include "shell/tab_commands.hpp"

namespace brisvane::app {

namespace {

using Action = LauncherAction;

void save_and_select(AppState& app, WindowId window, config::ProfileList list, const Selection& selection) {
    // After a failed save the selection is left alone, as it was worked out for the new list.
    if (!save_profiles(app, window, std::move(list))) return;
    // The window may show another kind of tab by now; the list is then saved without selecting
    // anything.
    if (auto* tab = app.workspace.active_content<ConnectionsTab>(window))
        show_selection(tab->screen, app.profiles, selection);
}

// `opened_as` is empty for a new profile. For an existing one it is the mark made from its index
// when the editor was opened.
void edit_profile(AppState& app, WindowId window, std::optional<ProfileMark> opened_as,
                  config::StoredProfile profile) {
    open_window_dialog(
        app, window, new_profile_editor(std::move(opened_as), std::move(profile), app.profiles, app.config));
}

/// Why the picture of an edited profile or folder cannot be used, unless `stored`, which may be null, has
/// it already.
template <class Owner>
std::optional<RefusedPicture> refused_background(const AppState& app, const Owner& edited,
                                                 const Owner* stored) {
    if (!edited.background) return std::nullopt;
    return refused_picture(app, *edited.background,
                           stored && stored->background ? stored->background->image : std::nullopt);
}

void change_profiles(AppState& app, WindowId window, const auto& change) {
    config::ProfileList list = app.profiles;
    // `change_list` alters the copy, so an error halfway leaves `app.profiles` untouched.
    const ChangeResult selection = change_list(list, change);
    if (!selection) return show_window_error(app, window, launcher_error_text(selection.error()));
    save_and_select(app, window, std::move(list), *selection);
}

}  // namespace

void apply_launcher_action(AppState& app, WindowId window, TabId tab, const LauncherAction& action) {
    const auto& profiles = app.profiles.profiles;
    // A profile or folder that went away since the frame that pointed at it is passed over in silence,
    // except by the changes of the list, which say why they did nothing.
    const auto exists = [&](std::size_t index) { return index < profiles.size(); };
    // The last handler is generic and takes each action not named before it. A new kind of action
    // therefore goes to `change_profiles` unless it gets a handler of its own here.
    match(
        action.value,
        [&](const Action::Connect& connect) {
            // With three profiles, index 2 connects and index 3 does nothing.
            if (exists(connect.index)) open_session_tab(app, tab, profiles[connect.index]);
        },
        [&](const Action::ConnectDestination& connect) { open_session_tab(app, tab, connect.destination); },
        [&](const Action::NewProfile& create) { edit_profile(app, window, {}, {.folder = create.folder}); },
        [&](const Action::EditProfile& edit) {
            if (exists(edit.index))
                edit_profile(app, window, mark_profile(profiles, edit.index), profiles[edit.index]);
        },
        [&](const Action::EditFolderSettings& edit) {
            if (config::folder_known(app.profiles, edit.path))
                open_window_dialog(app, window, new_folder_editor(edit.path, app.profiles, app.config));
        },
        [&](const Action::DuplicateProfile& change) {
            if (exists(change.index)) change_profiles(app, window, change);
        },
        [&](const Action::DeleteProfile& change) {
            if (exists(change.index)) change_profiles(app, window, change);
        },
        [&](const auto& change) { change_profiles(app, window, change); });
}

bool store_edited_profile(AppState& app, WindowId window, ProfileEditorState& editor) {
    config::ProfileList list = app.profiles;
    config::StoredProfile profile = edited_profile(editor);
    // The profile is searched for again, because the list can change while the editor is open.
    // Without a match there is no stored picture to compare with.
    const auto index = find_edited_profile(editor, list);
    // Has to run before `put_profile`, which takes `profile` over and may overwrite the stored
    // entry that this compares it with.
    auto picture = refused_background(app, profile, index ? &list.profiles[*index] : nullptr);
    const Selection selection = put_profile(list, index, std::move(profile));
    editor.refusal = profiles_refusal(app, list, std::move(picture));
    if (editor.refusal) return false;
    // The editor is done with even if this save fails; only a refusal keeps it open.
    save_and_select(app, window, std::move(list), selection);
    return true;
}

bool store_folder_settings(AppState& app, WindowId window, FolderEditorState& editor) {
    config::FolderSettings settings = edited_folder_settings(editor);
    // Points into `app.profiles` and not into the copy made below, so changing the copy leaves it
    // valid.
    const auto* stored = config::find_folder_settings(app.profiles.folder_settings, settings.folder);
    auto picture = refused_background(app, settings, stored);
    config::ProfileList list = app.profiles;
    // `settings` is moved away here, so its picture has to be checked before.
    config::set_folder_settings(list, std::move(settings));
    editor.refusal = profiles_refusal(app, list, std::move(picture));
    if (editor.refusal) return false;
    save_profiles(app, window, std::move(list));
    return true;
}

}  // namespace brisvane::app
