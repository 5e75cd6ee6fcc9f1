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

bool saving_failed(AppState& app, WindowId window, const std::string& reason) {
    show_window_error(app, window, text::saving_failed_text(reason));
    return false;
}

/// An image that cannot be copied is no reason not to save; the background keeps its path.
void try_to_copy_image(const AppState& app, config::Background& background) {
    if (!background.image || !app.store.folder()) return;
    auto copy = session::import_background_image(*app.store.folder(), *background.image);
    if (copy) background.image = std::move(*copy);
}

void prune_backgrounds(AppState& app) {
    const std::vector<Path> in_use = config::background_images(app.config, app.profiles);
    // While the program runs on defaults for a file that it could not load, it cannot know what is in use.
    if (app.store.folder() && !app.store.config_problem() && !app.store.profiles_problem()) {
        config::remove_unused_backgrounds(*app.store.folder(), in_use);
    }
    app.backgrounds.prune(in_use);
}

void after_save(AppState& app) {
    prune_backgrounds(app);
    app.desktop.repainter().repaint_all();
}

}  // namespace

bool save_settings(AppState& app, WindowId window, config::AppConfig settings) {
    try_to_copy_image(app, settings.appearance.background);
    if (const auto saved = app.store.save_config(settings); !saved) {
        return saving_failed(app, window, text::error_text(saved.error()));
    }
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
        return saving_failed(app, window, text::error_text(saved.error()));
    }
    app.profiles = std::move(list);
    ++app.profiles_revision;
    after_save(app);
    return true;
}

bool import_edited_background(AppState& app, WindowId window, config::Background& edited,
                              const std::optional<Path>& previous_image) {
    if (!edited.image || (previous_image && platform::same_path(*previous_image, *edited.image))) return true;
    const auto& folder = app.store.folder();
    if (!folder) return saving_failed(app, window, text::error_text(folder.error()));

    auto copy = session::import_background_image(*folder, *edited.image);
    if (!copy) {
        return saving_failed(
            app, window,
            text::background_copy_error_text(display_path(*edited.image), text::error_text(copy.error())));
    }
    edited.image = std::move(*copy);
    return true;
}

bool apply_import(AppState& app, WindowId window, const config::ExportFile& import, bool replace_settings) {
    config::ProfileList merged = config::merge_import(app.profiles, import);
    const std::size_t added = merged.profiles.size() - app.profiles.profiles.size();
    if (merged != app.profiles && !save_profiles(app, window, std::move(merged))) return false;
    if (replace_settings && !save_settings(app, window, import.config)) return false;

    if (WindowState* state = app.workspace.find_window(window)) {
        state->launcher_notice = text::imported_text(replace_settings, added);
    }
    return true;
}

}  // namespace brisvane::app
