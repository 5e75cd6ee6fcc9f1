/*
 * Drops a refusal that the current choice of picture has outdated, and draws what is left of it as
 * error labels.
 */
#include "settings/save_refusal.hpp"

#include "brisvane/platform/paths.hpp"
#include "brisvane/ui/widgets.hpp"
#include "text/common.hpp"
#include "text/errors.hpp"
#include "text/shell.hpp"

namespace brisvane::app {

void SaveRefusal::follow_picture(const std::optional<Path>& chosen) {
    // Only the picture's refusal depends on the choice, so `reason` stays. Choosing the same path
    // again keeps the refusal.
    if (picture && !(chosen && platform::same_path(*chosen, picture->image))) picture.reset();
}

void show_save_refusal(ui::Ui& ui, const SaveRefusal& refusal) {
    if (refusal.picture) {
        error_label(ui, text::background_copy_error_text(display_path(refusal.picture->image),
                                                         text::error_text(refusal.picture->error)));
    }
    if (refusal.reason) error_label(ui, text::saving_failed_text(*refusal.reason));
}

}  // namespace brisvane::app
