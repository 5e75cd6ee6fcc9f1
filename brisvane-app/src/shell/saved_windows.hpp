#pragma once

#include "brisvane/config/saved_workspace.hpp"
#include "shell/app_state.hpp"

// Between the workspace and what state.toml keeps of it.
namespace brisvane::app {

/// A session is saved as what it was opened for, never with a secret.
config::SavedWorkspace collect_saved_workspace(Workspace& workspace);

/// Fills a new workspace with the saved windows. Nothing connects. A tab whose profile or recording is gone
/// is left out, and so is a further window that then has no tab.
void restore_workspace(AppState& app, const config::SavedWorkspace& saved);

}  // namespace brisvane::app
