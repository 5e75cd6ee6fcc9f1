#pragma once

// Dragging, dropping and the context menus of the rows and chips of the connections screen.

#include "launcher/launcher_frame.hpp"

namespace brisvane::app {

/// What is dragged, moved or copied: a profile, or a folder's path.
using DragItem = std::variant<ProfileMark, std::string>;

/// What putting `item` into `target` comes to; nothing if it would change nothing, or put a folder into
/// itself.
std::optional<LauncherAction> move_or_copy_action(const DragItem& item, const FolderOrTop& target, bool copy,
                                                  const config::ProfileList& list);

bool is_dragging_profile(ui::Ui& ui);

/// Each makes a widget that has been drawn stand for a profile, or for a folder.
void attach_profile(LauncherFrame& frame, const ui::Response& widget, std::size_t index);
void attach_folder(LauncherFrame& frame, const ui::Response& widget, const std::string& path);
/// The widget takes profiles for `folder`, and offers to make new entries there.
void attach_area(LauncherFrame& frame, const ui::Response& widget, const FolderOrTop& folder);

enum class Stacking : std::uint8_t { Vertical, Horizontal };

/// Lets a sibling be dropped before or after the folder. `block` is all that is drawn for the folder.
void accept_reordering(LauncherFrame& frame, const ui::Response& widget, const FolderPlace& place,
                       Stacking stacking, ui::Rect block);

}  // namespace brisvane::app
