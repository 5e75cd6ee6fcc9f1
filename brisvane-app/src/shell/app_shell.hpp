#pragma once

#include <memory>
#include <string>

#include "brisvane/base/result.hpp"
#include "shell/app_state.hpp"
#include "shell/startup.hpp"

namespace brisvane::app {

/// How the program introduces itself to the window system.
ui::DesktopOptions desktop_options();

/// How its notifications are signed.
platform::NotificationSender notification_sender();

/// What the program runs on. Each outlives it.
struct Services {
    ui::Desktop& desktop;
    Runtime& runtime;
    platform::FileDialogs& file_dialogs;
    platform::Notifier& notifier;
};

/// The program as the event loop sees it.
class AppShell final : public ui::Application {
public:
    explicit AppShell(AppState state) : state_(std::move(state)) {}

    [[nodiscard]] AppState& state() { return state_; }

    void frame(ui::Ui& ui) override;

    /// After the last frame: saves the windows and tabs for the next run, closes them, and gives the sessions
    /// a moment to finish their logs and say goodbye to their servers.
    void on_exit();

private:
    AppState state_;
};

/// Restores the last run's windows and tabs, opens the command line's destination and shows the first window.
/// The error is the window system's reason for not opening that.
Result<std::unique_ptr<AppShell>, std::string> create_app(const Services& services, StartupData startup);

}  // namespace brisvane::app
