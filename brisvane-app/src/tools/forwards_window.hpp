#pragma once

#include <optional>
#include <span>
#include <variant>

#include "brisvane/session/command.hpp"
#include "brisvane/ssh/forward/status.hpp"
#include "tools/forward_form.hpp"

namespace brisvane::app {

/// The dialog that lists a session's port forwards and starts further ones.
class ForwardsWindow {
public:
    struct Close {};
    using Action = std::variant<session::command::AddForward, session::command::RemoveForward, Close>;

    std::optional<Action> show(ui::Ui& ui, std::span<const ssh::ForwardStatus> forwards);

private:
    std::optional<Action> start();

    ForwardEditorRow row_;
    /// From a refused start to a successful one.
    bool show_problems_ = false;
};

}  // namespace brisvane::app
