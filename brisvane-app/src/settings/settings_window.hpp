#pragma once

#include "settings/settings_pages.hpp"
#include "shell/dialogs.hpp"

namespace brisvane::app {

/// One frame of the Settings window. Once it is confirmed, `form.config` is valid and is to be saved.
ConfirmOutcome settings_window(ui::Ui& ui, SettingsForm& form, const SettingsServices& services);

}  // namespace brisvane::app
