#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "brisvane/session/session.hpp"
#include "brisvane/ui/ui.hpp"
#include "shell/menu_action.hpp"
#include "shell/session_summary.hpp"

// The marks after the menu titles, which tell at a glance what is special about the session in view.
namespace brisvane::app {

struct StatusMark {
    std::string_view text;
    /// Shown instead where the bar is short of room.
    std::string_view short_text;
    std::string tooltip;
    bool warning = true;
    std::optional<MenuAction> on_click = {};
};

std::vector<StatusMark> status_marks(const SessionSummary& session,
                                     std::span<const ssh::ForwardStatus> forwards,
                                     std::span<const session::TransferEntry> transfers);

/// Draws them into a row, and gives the action of the one that was clicked.
std::optional<MenuAction> show_status_marks(ui::Ui& ui, std::span<const StatusMark> marks);

}  // namespace brisvane::app
