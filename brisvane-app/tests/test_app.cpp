/*
 * Runs the whole program inside a test, with its folders, file dialogs and notifications replaced
 * by ones the test controls. A test writes settings into a home, constructs the app, which loads
 * them, acts through the driver, and may then read the files back. Settings written after
 * construction are not part of the startup data. The interface language is shared by the whole
 * process, so the destructor resets it for the next run.
 */
#include "test_app.hpp"

#include <filesystem>

#include <gtest/gtest.h>

#include "shell/tab_commands.hpp"
#include "text/language.hpp"

namespace brisvane::app {

namespace {

StartupData startup_in(const TestHome& home, std::optional<session::Destination> command_line) {
    StartupData startup = load_startup_data(home.config_dir());
    // Replaces the list that loading produced, so that a test reads the home's file and not the
    // known hosts of whoever runs it.
    startup.known_hosts_files->others = {home.user_known_hosts()};
    startup.data_folder = home.data_dir();
    // Tests find menus by their English labels, so the language must not depend on the machine.
    startup.system_ui_language = "en-US";
    startup.destination = std::move(command_line);
    return startup;
}

}  // namespace

void TestHome::write(const config::AppConfig& settings) const {
    // The message after `<<` is built only when the check fails, so the error is not read from a
    // successful result. The test goes on after a failure.
    const auto saved = config::SettingsStore(config_dir()).save_config(settings);
    EXPECT_TRUE(saved) << describe(saved.error());
}

void TestHome::write(const config::ProfileList& profiles) const {
    const auto saved = config::SettingsStore(config_dir()).save_profiles(profiles);
    EXPECT_TRUE(saved) << describe(saved.error());
}

void TestHome::write(const config::SavedWorkspace& workspace) const {
    const auto saved = config::SettingsStore(config_dir()).save_workspace(workspace);
    EXPECT_TRUE(saved) << describe(saved.error());
}

config::AppConfig TestHome::stored_config() const {
    return config::load_config(config_dir()).value();
}

config::ProfileList TestHome::stored_profiles() const {
    return config::load_profiles(config_dir()).value();
}

config::SavedWorkspace TestHome::stored_workspace() const {
    return config::SettingsStore(config_dir()).load_workspace().value();
}

void TestHome::trust(const testing::SshServer& server) const {
    const Path file = session::known_hosts_locations(config_dir()).own;
    // What the file already holds is written back in front of the new keys, so several servers can
    // be trusted one after another. A file that doesn't exist yet counts as empty.
    const std::string known = std::filesystem::exists(file) ? testing::read_file(file) : "";
    testing::write_file(file, known + server.known_hosts());
}

session::Destination destination_of(const testing::SshServer& server) {
    return {.host = testing::LOOPBACK,
            .port = server.port(),
            .user = server.user(),
            .identities = {server.client_key()}};
}

config::StoredProfile profile_of(const testing::SshServer& server, std::string name) {
    return {.name = std::move(name),
            .host = testing::LOOPBACK,
            .port = server.port(),
            .user = server.user(),
            .identity_files = {server.client_key()}};
}

config::StoredProfile profile_of(const testing::TelnetServer& server, std::string name) {
    return {.name = std::move(name),
            .protocol = config::Protocol::Telnet,
            .host = testing::LOOPBACK,
            .port = server.port()};
}

std::optional<std::vector<Path>> ScriptedFileDialogs::show(const platform::PickRequest& request) {
    // Recorded before the early returns, so that a test also sees requests that were cancelled or
    // found no dialog.
    requests.push_back(request);
    // No value means that there is no dialog to show, an empty list that the user cancelled. The
    // queued answers stay untouched in the first case.
    if (none_available) return std::nullopt;
    if (answers.empty()) return std::vector<Path>{};
    std::vector<Path> answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

Result<void, std::string> RecordingNotifier::register_app_user_model_id() {
    // A refused registration leaves `registered` as it was.
    if (refusal) return fail(*refusal);
    registered = true;
    return {};
}

TestApp::TestApp(const TestHome& home, std::optional<session::Destination> command_line)
    : TestApp(startup_in(home, std::move(command_line))) {}

// The dialogs and the notifier are declared before the runtime, and that before the shell, so they
// exist when the shell is created from them and outlive it on destruction.
TestApp::TestApp(StartupData startup)
    : runtime_(Runtime::start().value()),
      shell_(create_app({desktop(), *runtime_, file_dialogs, notifier}, std::move(startup)).value()) {
    attach(*shell_);
}

TestApp::~TestApp() {
    // The exit hook needs the shell and the runtime, which are destroyed only after this body.
    shell_->on_exit();
    text::set_ui_language(text::UiLanguage::English);
}

WindowState& TestApp::window_state() {
    // The driver's window must still be in the workspace.
    return *state().workspace.find_window(window().id());
}

TabState& TestApp::active_tab() {
    // The window must have an active tab, which it lacks once its last tab is closed.
    return *state().workspace.active_tab(window().id());
}

void TestApp::open_tab(session::SessionTarget target) {
    open_session_tab(state(), state().workspace.add_tab_to_window(window_state()), std::move(target));
    settle();
}

std::string TestApp::terminal_text() {
    session::SessionShared* terminal = tab_terminal(active_tab());
    // A tab without a terminal gives an empty text, so `wait_for_output` can poll before there is
    // one.
    return terminal ? term::screen_text(terminal->lock()->copy_screen()) : "";
}

bool TestApp::wait_for_output(std::string_view text) {
    const bool shown = wait_until([&] { return terminal_text().contains(text); });
    // A timeout reports what the terminal and the window show instead.
    EXPECT_TRUE(shown) << "no \"" << text << "\" in the terminal:\n" << terminal_text() << describe_window();
    settle();
    return shown;
}

}  // namespace brisvane::app
