#include "shell/startup.hpp"

#include <utility>

#include "brisvane/config/files.hpp"
#include "brisvane/platform/environment.hpp"
#include "brisvane/platform/temporary_file.hpp"
#include "brisvane/platform/user_folders.hpp"

namespace brisvane::app {

StartupData load_startup_data(config::ConfigResult<Path> config_folder) {
    StartupData data{config::SettingsStore(std::move(config_folder))};
    if (auto settings = data.store.load_config()) data.config = std::move(*settings);
    if (auto profiles = data.store.load_profiles()) data.profiles = std::move(*profiles);

    const auto& folder = data.store.folder();
    if (folder && data.config.startup.restore_workspace) {
        if (auto saved = data.store.load_workspace()) {
            data.saved_workspace = std::move(*saved);
        } else {
            data.state_error = std::move(saved).error();
        }
    }
    if (folder) {
        data.known_hosts_files = session::known_hosts_locations(*folder);
        // Each save clears these too, but some files are seldom saved.
        for (const std::string_view name :
             {config::CONFIG_FILE_NAME, config::PROFILES_FILE_NAME, config::STATE_FILE_NAME}) {
            platform::remove_abandoned_writes(*folder / path_from_utf8(name));
        }
        platform::remove_abandoned_writes(data.known_hosts_files->own);
    }
    if (auto folders = platform::project_dirs()) data.data_folder = std::move(folders->data_dir);
    data.system_ui_language = platform::system_ui_language();
    return data;
}

}  // namespace brisvane::app
