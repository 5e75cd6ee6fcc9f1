#pragma once

#include <string>

#include "shell/app_state.hpp"

// Each window has one slot for a modal dialog. A dialog that finds no room is dropped.
namespace brisvane::app {

/// Puts the dialog into the window's slot if that is empty. For an exclusive dialog, a window that shows
/// one already is brought to the front instead.
void open_window_dialog(AppState& app, WindowId window, WindowDialog dialog);

/// Shows `text` under the title "Error", in an empty slot or in place of another message.
void show_window_error(AppState& app, WindowId window, std::string text);

/// Draws the dialog of `ui`'s window and carries out what the user decided. The slot is empty meanwhile, so
/// that an error can take the dialog's place.
void show_dialog_slot(AppState& app, ui::Ui& ui);

}  // namespace brisvane::app
