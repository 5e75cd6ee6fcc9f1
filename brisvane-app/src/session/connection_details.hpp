#pragma once

#include "brisvane/session/event.hpp"
#include "brisvane/ui/ui.hpp"

namespace brisvane::app {

/// Shows how a connection is protected. True when the user closed it.
bool connection_details_dialog(ui::Ui& ui, const session::event::Connected& connection);

}  // namespace brisvane::app
