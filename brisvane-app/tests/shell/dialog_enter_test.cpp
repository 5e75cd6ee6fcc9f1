// Enter in a field of one line of a dialog, or in a dialog where nothing has the focus, does what its
// primary button does.

#include <algorithm>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "../launcher/sample_profiles.hpp"
#include "test_app.hpp"

namespace brisvane::app {
namespace {

// One dialog to try. The test calls open, fills the field if there is one, presses Enter, waits
// for done and calls then. All cases share one app and run in order, so each starts from what the
// one before left behind.
struct EnterCase {
    const char* name;
    std::function<void()> open;
    /// The field that Enter is pressed in, and what is typed there first; none: Enter with no focus.
    const char* field;
    // Not used when field is null.
    std::string typed;
    // Asked repeatedly until it holds or the wait runs out, because the effect of Enter may come
    // later.
    std::function<bool()> done;
    /// What leaves the window as the next case expects it.
    std::function<void()> then = [] {};
};

TEST(DialogEnter, PressesThePrimaryButtonOfEachDialog) {
    const testing::SshServer server;
    const HomeWithProfiles home;
    // The tab opened further down has to reach its shell prompt on this server.
    home.trust(server);
    TestApp app(home);
    // The server already listens on this port, so a forward that wants to listen there cannot
    // start.
    const std::string busy_port = std::to_string(server.port());
    // Reads the stored profiles anew on each call, so it turns true only once the dialog has
    // really saved.
    const auto stored_profile = [&](std::string_view name) {
        const config::ProfileList list = home.stored_profiles();
        return std::ranges::any_of(list.profiles, [&](const auto& profile) { return profile.name == name; });
    };

    const EnterCase cases[] = {
        {"a new profile's field",
         [&] {
             // Fills the other required field first. Host is left to the loop, so that it is the
             // field with the focus when Enter comes.
             app.click("New...");
             app.fill("Name", "by enter");
         },
         "Host", "h", [&] { return stored_profile("by enter"); }},
        {"a field of a profile's forward",
         [&] {
             app.click("New...");
             app.fill("Name", "forwarding");
             app.fill("Host", "h");
             app.click("Add forward");
             app.fill("Target host", "db");
         },
         "Target port", "5432",
         [&] {
             // Looks for the port itself: 5432 is still being typed when Enter comes, and it must
             // reach the saved forward.
             const config::ProfileList list = home.stored_profiles();
             return std::ranges::any_of(list.profiles, [](const auto& profile) {
                 return profile.name == "forwarding" && profile.forwards.size() == 1 &&
                        profile.forwards[0].target_port == 5432;
             });
         }},
        {"Settings",
         [&] {
             // The number is not completed with Tab here, so Enter has to take over 101 before it
             // saves.
             app.choose("File(F)", "Settings...");
             app.click("Terminal");
         },
         "Columns", "101", [&] { return home.stored_config().terminal.columns == 101; }},
        {"the folder name dialog", [&] { app.click("New folder..."); }, "Name", "by enter",
         [&] { return std::ranges::count(home.stored_profiles().folders, "by enter") > 0; }},
        {"the key pair dialog",
         [&] {
             // Without a passphrase the comment is the one entry still open. Saving leaves the
             // dialog up with its result, hence the click on Close afterwards.
             app.choose("Tools(T)", "Generate key pair...");
             app.fill("Private key file", (home / "by_enter").string());
             app.click("Save without a passphrase");
         },
         "Comment", "me@desk", [&] { return app.shows("The key pair was saved."); },
         [&] { app.click("Close"); }},
        {"the help window", [&] { app.choose("Help(H)", "Keyboard shortcuts..."); }, nullptr, "",
         [&] { return !app.window_state().dialog; }},
        {"the rename of a tab",
         [&] {
             // This tab stays connected for the remaining cases, which add port forwards to its
             // connection.
             app.open_tab(destination_of(server));
             app.wait_for_output("$");
             app.choose("Window(W)", "Rename tab...");
         },
         "Name", "renamed", [&] { return std::ranges::count(app.tab_titles(), "renamed") > 0; }},
        {"the forwards window",
         [&] {
             // The window stays open after this case, and the next one only changes the type of
             // forward in it.
             app.choose("Connection(C)", "Port forwards...");
             app.fill("Target host", "localhost");
         },
         "Target port", "9", [&] { return app.shows("Active"); }},
        {"a number field of the forwards window",
         [&] { app.choose("Type", "Dynamic (-D): SOCKS5 proxy here"); }, "Port (0: any free one)", busy_port,
         [&] { return app.shows("Failed"); }},
        {"the notice of a forward that did not start",
         [&] {
             // Escape closes the forwards window, and the notice about the failed forward is then
             // waited for. The ASSERT leaves only this lambda, so the loop goes on even if the
             // notice never comes.
             app.press(ui::Key::Escape);
             ASSERT_TRUE(app.wait_for("Port forward not started"));
         },
         nullptr, "", [&] { return !app.shows("Port forward not started"); }},
    };
    for (const EnterCase& dialog : cases) {
        SCOPED_TRACE(dialog.name);
        dialog.open();
        // A case without a field presses Enter with whatever focus the dialog opened with.
        if (dialog.field) app.fill(dialog.field, dialog.typed);
        app.press(ui::Key::Enter);
        EXPECT_TRUE(app.wait_until(dialog.done)) << app.describe_window();
        dialog.then();
    }
}

}  // namespace
}  // namespace brisvane::app
