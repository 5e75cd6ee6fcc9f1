#pragma once

#include "brisvane/ui/ui.hpp"
#include "launcher/launcher_state.hpp"

namespace brisvane::app {

/// Draws the connections screen, and gives what the user asked for. It only reads `list`, whose `revision`
/// must change whenever it does.
std::optional<LauncherAction> launcher_page(ui::Ui& ui, LauncherState& state, const config::ProfileList& list,
                                            std::uint64_t revision, const std::optional<std::string>& notice);

}  // namespace brisvane::app
