#include "shell/session_backdrop.hpp"

#include <utility>

#include "brisvane/config/profile.hpp"
#include "shell/dialog_slot.hpp"
#include "text/errors.hpp"
#include "text/shell.hpp"

namespace brisvane::app {
namespace {

const config::Background& background_of(const AppState& app, const session::SessionTarget& target) {
    const auto* opened = std::get_if<config::StoredProfile>(&target);
    if (!opened) return app.config.appearance.background;

    // The tab's own copy stands in for a profile that has been renamed or deleted since.
    const auto* stored = config::find_profile(app.profiles.profiles, opened->folder, opened->name);
    const auto* own = config::profile_background(app.profiles.folder_settings, stored ? *stored : *opened);
    return own ? *own : app.config.appearance.background;
}

}  // namespace

TerminalBackdrop session_backdrop(AppState& app, const session::SessionTarget& target, bool window_focused) {
    const config::Background& background = background_of(app, target);
    TerminalBackdrop backdrop;
    if (app.transparent_windows) backdrop.window_opacity = window_opacity(background, window_focused);
    BackgroundLookup lookup = app.backgrounds.lookup(background);
    if (auto* ready = std::get_if<BackgroundDraw>(&lookup)) backdrop.image = std::move(*ready);
    return backdrop;
}

void report_background_failures(AppState& app, WindowId window) {
    for (const auto& [image, error] : app.backgrounds.take_failures())
        show_window_error(app, window,
                          text::background_unusable_text(display_path(image), text::error_text(error)));
}

}  // namespace brisvane::app
