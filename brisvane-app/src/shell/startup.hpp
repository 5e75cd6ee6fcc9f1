#pragma once

#include <optional>
#include <string>

#include "brisvane/config/store.hpp"
#include "brisvane/session/destination.hpp"

namespace brisvane::app {

/// What is gathered before the first window opens.
struct StartupData {
    /// It remembers why the settings or the profiles could not be loaded; they are the defaults then.
    config::SettingsStore store;
    config::AppConfig config = {};
    config::ProfileList profiles = {};
    config::SavedWorkspace saved_workspace = {};
    std::optional<config::ConfigError> state_error = {};

    std::optional<ssh::KnownHostsFiles> known_hosts_files = {};
    std::optional<Path> data_folder = {};
    std::optional<std::string> system_ui_language = {};
    /// From the command line.
    std::optional<session::Destination> destination = {};
};

/// Loads the files of the configuration folder and asks the system for the rest. No failure stops it.
StartupData load_startup_data(config::ConfigResult<Path> config_folder);

}  // namespace brisvane::app
