#pragma once

#include <cstdint>
#include <string_view>

#include "brisvane/ui/ui.hpp"

namespace brisvane::app {

enum class RestoredPageChoice : std::uint8_t { None, Connect, BackToConnections };

/// What a tab of the last run shows until the user connects it.
RestoredPageChoice restored_tab_page(ui::Ui& ui, std::string_view tab_label);

}  // namespace brisvane::app
