#pragma once

#include <optional>
#include <string>

#include "settings/background_form.hpp"

namespace brisvane::app {

/// Why the Save of Settings, the profile editor or the folder editor did not go ahead although the fields
/// were valid: what was found before anything was written. The dialog stays open with its edits and this.
struct SaveRefusal {
    /// The picture that the background names cannot be brought in.
    std::optional<RefusedPicture> picture;
    /// The file cannot be replaced.
    std::optional<std::string> reason;

    explicit operator bool() const { return picture || reason; }
    /// Forgets the picture once another is chosen, or none, which Save would bring in: `chosen`.
    void follow_picture(const std::optional<Path>& chosen);
};

/// Beside the buttons, with the dialog's other remarks.
void show_save_refusal(ui::Ui& ui, const SaveRefusal& refusal);

}  // namespace brisvane::app
