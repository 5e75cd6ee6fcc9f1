#pragma once

#include <optional>
#include <string>

#include "brisvane/session/transfer_list.hpp"
#include "brisvane/ui/ui.hpp"

namespace brisvane::app {

/// Such as "512 B" or "1.5 MiB".
std::string format_transfer_size(std::uint64_t bytes);

/// The mark that closes a notice. True when it was clicked.
bool close_notice_button(ui::Ui& ui);

enum class TransferCardAction : std::uint8_t { None, Cancel, Dismiss };

/// The content of one transfer's notice.
TransferCardAction transfer_card(ui::Ui& ui, const session::TransferEntry& entry);

/// Asks about a target that exists. Dismissing the dialog cancels the transfer.
std::optional<ssh::ReplaceAnswer> overwrite_prompt(ui::Ui& ui, std::string_view name);

}  // namespace brisvane::app
