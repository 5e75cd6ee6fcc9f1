#pragma once

#include <variant>

#include "brisvane/ui/ui.hpp"
#include "settings/notices.hpp"

namespace brisvane::app {

struct HelpPage {
    struct Shortcuts {};
    struct LicenceAgreement {
        bool japanese = true;
    };
    struct Notices {
        NoticesText file;
    };
    struct About {};

    std::variant<Shortcuts, LicenceAgreement, Notices, About> value;
};

/// One frame of the Help window. True when the user closed it.
bool help_window(ui::Ui& ui, HelpPage& page);

}  // namespace brisvane::app
