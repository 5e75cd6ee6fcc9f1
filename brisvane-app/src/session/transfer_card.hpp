#pragma once

#include <optional>
#include <string>

#include "brisvane/session/transfer_list.hpp"
#include "brisvane/ui/ui.hpp"

namespace brisvane::app {

/// The mark that closes a notice. True when it was clicked.
bool close_notice_button(ui::Ui& ui);

enum class TransferCardAction : std::uint8_t { None, Cancel, Dismiss };

/// The content of one transfer's notice.
TransferCardAction transfer_card(ui::Ui& ui, const session::TransferEntry& entry);

/// Asks about a target that exists. Dismissing the dialog cancels the transfer.
std::optional<ssh::ReplaceAnswer> overwrite_prompt(ui::Ui& ui, std::string_view name);

}  // namespace brisvane::app
