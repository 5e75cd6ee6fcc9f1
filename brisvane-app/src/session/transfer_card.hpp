#pragma once

#include <optional>
#include <string>

#include "brisvane/session/transfer_list.hpp"
#include "brisvane/ui/ui.hpp"

namespace brisvane::app {

/// The top of a notice: `start`, and at its right the mark that closes the notice, which stays at the top
/// however long `start` is. True when the mark was clicked.
bool notice_heading(ui::Ui& ui, ui::Content start);

enum class TransferCardAction : std::uint8_t { None, Cancel, Dismiss };

/// The content of one transfer's notice.
TransferCardAction transfer_card(ui::Ui& ui, const session::TransferEntry& entry);

/// Asks about a target that exists. Dismissing the dialog cancels the transfer.
std::optional<ssh::ReplaceAnswer> overwrite_prompt(ui::Ui& ui, std::string_view name);

}  // namespace brisvane::app
