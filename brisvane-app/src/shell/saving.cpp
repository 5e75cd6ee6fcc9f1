/*
 * Brings changed settings, profiles and imports to disk and into the running program. A save
 * copies new background images, writes the file, and only then replaces the value in memory,
 * prunes images that nothing uses and repaints all windows. The refusal functions run the checks
 * beforehand without writing, so that a dialog can report a problem first. An import checks what
 * it is about to change and then goes through the same two save functions.
 */
#include "shell/saving.hpp"

#include <utility>
#include <vector>

#include "brisvane/config/backgrounds.hpp"
#include "brisvane/platform/paths.hpp"
#include "brisvane/session/background_image.hpp"
#include "shell/apply_settings.hpp"
#include "shell/dialog_slot.hpp"
#include "text/common.hpp"
#include "text/errors.hpp"
#include "text/shell.hpp"

namespace brisvane::app {

namespace {

// Always returns false, so that a failing save can show its error and return in one statement.
bool saving_failed(AppState& app, WindowId window, const std::string& reason) {
    show_window_error(app, window, text::saving_failed_text(reason));
    return false;
}

/// Once the save is known to go ahead. An image that cannot be copied is no reason not to save; the
/// background keeps its path.
void try_to_copy_image(const AppState& app, config::Background& background) {
    if (!background.image || !app.store.folder()) return;
    auto copy = session::import_background_image(*app.store.folder(), *background.image);
    if (copy) background.image = std::move(*copy);
}

void prune_backgrounds(AppState& app) {
    // Reads the values in memory, so a successful save must have stored the new ones before this
    // runs, or its fresh images would count as unused. After a failed save the old values are
    // still there, and the new copies are what gets removed.
    const std::vector<Path> in_use = config::background_images(app.config, app.profiles);
    // While the program runs on defaults for a file that it could not load, it cannot know what is in use.
    if (app.store.folder() && !app.store.config_problem() && !app.store.profiles_problem()) {
        config::remove_unused_backgrounds(*app.store.folder(), in_use);
    }
    // Outside the condition above, so app.backgrounds is pruned even when the files have to stay.
    app.backgrounds.prune(in_use);
}

void after_save(AppState& app) {
    prune_backgrounds(app);
    app.desktop.repainter().repaint_all();
}

}  // namespace

bool save_settings(AppState& app, WindowId window, config::AppConfig settings) {
    // Has to come before the write, because it changes the image path that the file will hold.
    // `settings` is a copy, so the caller's value is untouched.
    try_to_copy_image(app, settings.appearance.background);
    if (const auto saved = app.store.save_config(settings); !saved) {
        prune_backgrounds(app);  // the copy that this save made, which nothing uses
        return saving_failed(app, window, text::error_text(saved.error()));
    }
    // The old settings are kept so that apply_changed_settings can compare; by then app.config
    // already holds the new ones.
    const config::AppConfig previous = std::exchange(app.config, std::move(settings));
    apply_changed_settings(app, window, previous);
    after_save(app);
    return true;
}

bool save_profiles(AppState& app, WindowId window, config::ProfileList list) {
    for (config::FolderSettings& folder : list.folder_settings) {
        if (folder.background) try_to_copy_image(app, *folder.background);
    }
    for (config::StoredProfile& profile : list.profiles) {
        if (profile.background) try_to_copy_image(app, *profile.background);
    }
    if (const auto saved = app.store.save_profiles(list); !saved) {
        prune_backgrounds(app);
        return saving_failed(app, window, text::error_text(saved.error()));
    }
    app.profiles = std::move(list);
    // Rises with each replacement of the list, so code that remembers the number can tell that its
    // view of the list is outdated.
    ++app.profiles_revision;
    after_save(app);
    return true;
}

std::optional<RefusedPicture> refused_picture(const AppState& app, const config::Background& edited,
                                              const std::optional<Path>& previous_image) {
    const auto& folder = app.store.folder();
    // An image that stays the same is not checked again, so a picture that has since vanished does
    // not block saving other changes. Without a configuration folder nothing would be copied, so
    // there is nothing to refuse.
    if (!edited.image || !folder || (previous_image && platform::same_path(*previous_image, *edited.image))) {
        return std::nullopt;
    }
    if (auto checked = session::check_background_image(*edited.image); !checked) {
        return RefusedPicture{*edited.image, std::move(checked).error()};
    }
    return std::nullopt;
}

SaveRefusal settings_refusal(const AppState& app, const config::AppConfig& settings) {
    SaveRefusal refusal{
        refused_picture(app, settings.appearance.background, app.config.appearance.background.image)};
    // A refused picture ends the search, so the user is told of one problem at a time.
    if (refusal) return refusal;
    if (const auto ready = app.store.check_config(settings); !ready)
        refusal.reason = text::error_text(ready.error());
    return refusal;
}

SaveRefusal profiles_refusal(const AppState& app, const config::ProfileList& list,
                             std::optional<RefusedPicture> picture) {
    // The picture's result is passed in because a list can hold many backgrounds, and this
    // function cannot tell which one was edited.
    SaveRefusal refusal{std::move(picture)};
    if (refusal) return refusal;
    if (const auto ready = app.store.check_profiles(list); !ready)
        refusal.reason = text::error_text(ready.error());
    return refusal;
}

bool apply_import(AppState& app, WindowId window, const config::ExportFile& import, bool replace_settings) {
    config::ProfileList merged = config::merge_import(app.profiles, import);
    // Counted before the save replaces app.profiles and `merged` is moved away: 13 merged profiles
    // against 10 present give 3 added.
    const std::size_t added = merged.profiles.size() - app.profiles.profiles.size();
    const bool profiles_change = merged != app.profiles;

    // Both files or neither, as far as can be known before writing.
    config::ConfigResult<void> ready;
    if (profiles_change) ready = app.store.check_profiles(merged);
    if (ready && replace_settings) ready = app.store.check_config(import.config);
    if (!ready) {
        show_window_error(app, window, text::import_refused_text(text::error_text(ready.error())));
        return false;
    }
    // An import without new profile data skips this save, which leaves profiles.toml and
    // profiles_revision alone.
    if (profiles_change && !save_profiles(app, window, std::move(merged))) return false;
    if (replace_settings && !save_settings(app, window, import.config)) return false;

    // Looked up by id, and the notice is dropped if the window is not found; the import still
    // counts as done.
    if (WindowState* state = app.workspace.find_window(window)) {
        state->launcher_notice = text::imported_text(replace_settings, added);
    }
    return true;
}

}  // namespace brisvane::app
