#pragma once

#include <optional>

#include "brisvane/base/path.hpp"
#include "brisvane/config/app_config.hpp"
#include "brisvane/config/error.hpp"
#include "brisvane/config/profile_list.hpp"
#include "brisvane/config/saved_workspace.hpp"

namespace brisvane::config {

/// The settings stored in a configuration folder; the defaults only when the file does not exist.
ConfigResult<AppConfig> load_config(const Path& folder);

/// The profiles stored in a configuration folder; an empty list only when the file does not exist.
ConfigResult<ProfileList> load_profiles(const Path& folder);

/// The application's one way to its settings files.
///
/// A save validates, creates the folder and replaces the file atomically. It refuses to replace a file that
/// cannot be loaded now, and also settings or profiles that this store failed to load earlier: the program
/// has been running on defaults since, and writing those over a file that was repaired meanwhile would lose
/// it. Without a folder, everything fails with the reason why there is none.
class SettingsStore {
public:
    /// Takes the result of `config_dir`.
    explicit SettingsStore(ConfigResult<Path> folder);

    const ConfigResult<Path>& folder() const { return folder_; }

    ConfigResult<AppConfig> load_config();
    ConfigResult<ProfileList> load_profiles();
    /// An empty workspace when none is stored.
    ConfigResult<SavedWorkspace> load_workspace() const;

    /// Why saving would be refused as things stand, found without writing anything: what a save checks
    /// before it writes. A save that passes may still fail to write.
    ConfigResult<void> check_config(const AppConfig& config) const;
    ConfigResult<void> check_profiles(const ProfileList& list) const;

    ConfigResult<void> save_config(const AppConfig& config);
    ConfigResult<void> save_profiles(const ProfileList& list);
    ConfigResult<void> save_workspace(const SavedWorkspace& workspace) const;
    /// Succeeds also when none is stored.
    ConfigResult<void> remove_workspace() const;

    /// Why the file could not be loaded, until it is loaded or saved.
    const std::optional<ConfigError>& config_problem() const { return config_problem_; }
    const std::optional<ConfigError>& profiles_problem() const { return profiles_problem_; }

private:
    ConfigResult<Path> folder_;
    std::optional<ConfigError> config_problem_;
    std::optional<ConfigError> profiles_problem_;
};

}  // namespace brisvane::config
