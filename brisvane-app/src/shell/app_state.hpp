#pragma once

#include <optional>
#include <string>

#include "brisvane/base/path.hpp"
#include "brisvane/config/store.hpp"
#include "brisvane/platform/file_dialogs.hpp"
#include "brisvane/platform/notifier.hpp"
#include "brisvane/platform/system_fonts.hpp"
#include "brisvane/session/session.hpp"
#include "brisvane/ui/window.hpp"
#include "settings/background_cache.hpp"
#include "shell/workspace.hpp"

namespace brisvane::app {

/// All the state of the graphical program. Only the UI thread touches it, and screens never see it: the
/// shell lends them the parts that they need.
struct AppState {
    ui::Desktop& desktop;
    Runtime& runtime;
    platform::FileDialogs& file_dialogs;
    platform::Notifier& notifier;
    session::Sessions sessions;
    BackgroundCache backgrounds;

    /// It also knows the configuration folder, and why a file could not be loaded.
    config::SettingsStore store;
    /// These two change only through `save_settings` and `save_profiles`.
    config::AppConfig config;
    config::ProfileList profiles;

    /// Absent when the configuration folder is not known.
    std::optional<ssh::KnownHostsFiles> known_hosts_files;
    std::optional<Path> data_folder;
    std::optional<std::string> system_ui_language;
    /// The setting as it was at the start, since an open window cannot change.
    bool transparent_windows = false;

    /// Counts the changes of `profiles`, for screens that keep what they have derived from it.
    std::uint64_t profiles_revision = 0;
    std::optional<Path> last_download_folder = {};
    TerminalFonts fonts = {};
    /// Listed when the settings are first opened.
    std::optional<platform::FontFamilyLists> font_families = {};
    Workspace workspace = {};
};

}  // namespace brisvane::app
