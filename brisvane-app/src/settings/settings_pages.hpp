#pragma once

#include "brisvane/platform/system_fonts.hpp"
#include "settings/background_form.hpp"
#include "settings/settings_form.hpp"

namespace brisvane::app {

/// What the pages borrow from the program for a frame.
struct SettingsServices : BackgroundServices {
    const platform::FontFamilyLists& font_families;
    /// What the automatic language comes to on this system.
    bool system_language_is_japanese = false;
};

/// Draws `form.page`, whose fields edit the form in place.
void settings_page(ui::Ui& ui, SettingsForm& form, const SettingsServices& services);

}  // namespace brisvane::app
