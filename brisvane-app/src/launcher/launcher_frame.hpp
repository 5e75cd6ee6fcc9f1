#pragma once

#include "brisvane/ui/ui.hpp"
#include "launcher/launcher_state.hpp"

namespace brisvane::app {

/// What the pieces of the connections screen share while one frame is drawn.
struct LauncherFrame {
    ui::Ui& ui;
    LauncherState& state;
    const config::ProfileList& list;
    std::optional<LauncherAction> action = {};

    void request(auto kind) { action = LauncherAction{std::move(kind)}; }
    void ask(auto question) { state.prompt = LauncherPrompt{std::move(question)}; }
};

}  // namespace brisvane::app
