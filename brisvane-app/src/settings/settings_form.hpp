#pragma once

// What the Settings window edits, and what it decides on Save.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "brisvane/config/app_config.hpp"
#include "settings/save_refusal.hpp"
#include "shell/dialogs.hpp"

namespace brisvane::app {

enum class SettingsPage : std::uint8_t { General, Connection, Font, Terminal, Appearance, Logs };

struct AuthRow {
    config::AuthMethod method = config::AuthMethod::Agent;
    bool ticked = false;
};

struct SettingsProblem {
    /// The setting's path in config.toml.
    std::string key;
    std::string message;
};

struct SettingsForm {
    /// The working copy. What no page shows passes through it unchanged.
    config::AppConfig config;
    /// Every method, in the user's order. Save writes them into `config`, and so does each check after it.
    std::vector<AuthRow> auth_rows = {};
    FormErrors<config::AppConfig, SettingsProblem> problems = {};
    SaveRefusal refusal = {};
    /// Why the stored settings could not be read. They are not to be overwritten then, so Save is disabled.
    std::optional<std::string> read_error_note = {};
    SettingsPage page = SettingsPage::General;
};

SettingsForm new_settings_form(config::AppConfig settings,
                               const std::optional<config::ConfigError>& read_error);

/// Finds the problems again once a Save has found some, whenever a field has changed since they were found.
void refresh_settings_problems(SettingsForm& form);

/// Completes `form.config` and tells whether it can be saved. If not, the form lists the problems and turns
/// to the first page that has one.
bool submit_settings(SettingsForm& form);

}  // namespace brisvane::app
