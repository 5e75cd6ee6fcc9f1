#pragma once

#include "launcher/launcher_frame.hpp"

namespace brisvane::app {

/// The question before a folder is deleted with all that it holds now.
LauncherPrompt::DeleteFolder folder_delete_prompt(const config::ProfileList& list, const std::string& path);

/// Shows the screen's open question, if any, and requests what the answer calls for.
void show_launcher_prompt(LauncherFrame& frame);

}  // namespace brisvane::app
