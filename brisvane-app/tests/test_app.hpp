#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "brisvane/base/async/runtime.hpp"
#include "brisvane/testing/files.hpp"
#include "brisvane/testing/peers.hpp"
#include "brisvane/ui/testing/driver.hpp"
#include "shell/app_shell.hpp"

// The whole program, run in the test's own thread with offscreen windows:
//
//     const testing::SshServer server;
//     TestHome home;
//     home.trust(server);
//     TestApp app(home, destination_of(server));
//     app.wait_for_output("$");
//     app.choose("Connection(C)", "Disconnect");
namespace brisvane::app {

/// A user's folders, empty at first. They outlast a run of the program, so that a test can start it again.
class TestHome {
public:
    [[nodiscard]] Path config_dir() const { return folder_ / "config"; }
    [[nodiscard]] Path data_dir() const { return folder_ / "data"; }
    /// Stands for the user's OpenSSH file.
    [[nodiscard]] Path user_known_hosts() const { return folder_ / "known_hosts"; }
    /// A place for any other file.
    Path operator/(const char* name) const { return folder_ / name; }

    void write(const config::AppConfig& settings) const;
    void write(const config::ProfileList& profiles) const;
    void write(const config::SavedWorkspace& workspace) const;
    /// What the files hold now.
    [[nodiscard]] config::AppConfig stored_config() const;
    [[nodiscard]] config::ProfileList stored_profiles() const;
    [[nodiscard]] config::SavedWorkspace stored_workspace() const;

    /// Adds the server's keys to the program's own known hosts.
    void trust(const testing::SshServer& server) const;

private:
    testing::TempDir folder_;
};

/// These two log in with the server's key.
session::Destination destination_of(const testing::SshServer& server);
config::StoredProfile profile_of(const testing::SshServer& server, std::string name);
config::StoredProfile profile_of(const testing::TelnetServer& server, std::string name);

/// Gives the answers that the test has queued, and is cancelled when there is none.
struct ScriptedFileDialogs final : platform::FileDialogs {
    void will_pick(Path path) { answers.push_back({std::move(path)}); }

    std::deque<std::vector<Path>> answers;
    std::vector<platform::PickRequest> requests;
    /// As on a system without any dialog to show.
    bool none_available = false;

protected:
    std::optional<std::vector<Path>> show(const platform::PickRequest& request) override;
};

struct RecordingNotifier final : platform::Notifier {
    Result<void, std::string> register_app_user_model_id() override;
    void remove_app_user_model_id() override { registered = false; }
    void notify_desktop(std::string_view title, std::string_view body) override {
        shown.emplace_back(title, body);
    }

    bool registered = false;
    /// Makes the registration fail.
    std::optional<std::string> refusal;
    /// Titles and bodies.
    std::vector<std::pair<std::string, std::string>> shown;
};

/// One run of the program, on an English system, from its start to its exit hook. One exists at a time.
class TestApp : public ui::testing::Driver {
public:
    explicit TestApp(const TestHome& home, std::optional<session::Destination> command_line = {});
    /// For what a home cannot bring about, such as a missing configuration folder.
    explicit TestApp(StartupData startup);
    ~TestApp();

    /// Call `settle` after changing it.
    [[nodiscard]] AppState& state() { return shell_->state(); }
    /// The window that the driver acts on, and its active tab.
    [[nodiscard]] WindowState& window_state();
    [[nodiscard]] TabState& active_tab();
    /// The titles in that window's strip, with their marks.
    [[nodiscard]] std::vector<std::string> tab_titles() { return labels(ui::Role::Tab); }

    /// Opens a session in a new tab.
    void open_tab(session::SessionTarget target);
    /// The lines that the active tab's terminal shows.
    [[nodiscard]] std::string terminal_text();
    /// Waits until they contain `text`; fails the test otherwise.
    bool wait_for_output(std::string_view text);

    ScriptedFileDialogs file_dialogs;
    RecordingNotifier notifier;

private:
    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<AppShell> shell_;
};

}  // namespace brisvane::app
