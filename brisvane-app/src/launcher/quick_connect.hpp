#pragma once

#include <optional>
#include <string>

#include "brisvane/session/destination.hpp"
#include "brisvane/ui/ui.hpp"

namespace brisvane::app {

/// The form for connecting without a profile.
struct QuickConnect {
    std::string host;
    std::string user;
    std::string port = "22";
    /// Why the last attempt was refused.
    std::optional<session::DestinationError> error;
    /// Absent until the user has folded or unfolded the form.
    std::optional<bool> open;
};

/// The form under its heading. Gives the destination when the user submits one that the command line would
/// take too.
std::optional<session::Destination> quick_connect_form(ui::Ui& ui, QuickConnect& quick, bool open_by_default);

}  // namespace brisvane::app
