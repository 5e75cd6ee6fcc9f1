#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/dialogs.hpp"
#include "shell/ids.hpp"

namespace brisvane::app {

struct RenameTabDialog {
    TabId tab{};
    /// The text being edited.
    std::string name;
};

ConfirmOutcome rename_tab_dialog(ui::Ui& ui, RenameTabDialog& dialog);

/// The trimmed text; nothing when it is empty or holds a control character.
std::optional<std::string> tab_name_from(std::string_view typed);

}  // namespace brisvane::app
