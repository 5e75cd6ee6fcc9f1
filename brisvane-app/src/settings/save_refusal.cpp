#include "settings/save_refusal.hpp"

#include "brisvane/ui/widgets.hpp"
#include "text/common.hpp"

namespace brisvane::app {

void show_save_refusal(ui::Ui& ui, const SaveRefusal& refusal) {
    if (refusal.reason) error_label(ui, text::saving_failed_text(*refusal.reason));
}

}  // namespace brisvane::app
