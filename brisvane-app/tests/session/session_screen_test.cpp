/*
 * Opens session tabs against servers on this computer and follows them through trust, login,
 * pasting, transfers, logging and the end of the connection. ScriptedServer serves where a test
 * dictates the server's prompts or silence, SshServer and TelnetServer where a real shell or file
 * system is wanted. The network runs beside the user interface, so a test waits for a text or a
 * file before it goes on, and a "$" in the terminal stands for a shell that is ready. The last two
 * tests need no app: they call the paste preview and the transfer notices directly.
 */
#include <cstdio>
#include <filesystem>
#include <functional>

#include <fmt/core.h>
#include <gtest/gtest.h>

#include "brisvane/base/utf8.hpp"
#include "brisvane/platform/environment.hpp"
#include "brisvane/ssh/testing/scripted_server.hpp"
#include "brisvane/testing/host.hpp"
#include "session/paste_preview.hpp"
#include "session/transfer_card.hpp"
#include "session/transfer_notices.hpp"
#include "test_app.hpp"
#include "text/session.hpp"

namespace brisvane::app {
namespace {

using namespace std::chrono_literals;
using ssh::ScriptedServer;
using ssh::ServerScript;
using testing::read_file;
using testing::write_file;

// The host key is written to known_hosts beforehand, so the login starts without a question about
// it. The identity names a key file that is not created here, which leaves the server's own
// prompts to log in with.
session::Destination trusted_destination(const TestHome& home, const ScriptedServer& server) {
    write_file(home.user_known_hosts(), server.known_hosts());
    return {.host = testing::LOOPBACK, .port = server.port(), .user = "me", .identities = {home / "no-key"}};
}

TEST(SessionScreen, OnlyThePointerTrustsAHostAndAChangedKeyIsRefused) {
    testing::SshServer server;
    const TestHome home;
    TestApp app(home, destination_of(server));
    app.wait_for("Unknown host key");
    // Tries to reach the button by keyboard. Whether Tab gets there or not, Enter must not accept
    // the key: the wait below succeeds only if the host was refused.
    for (int turn = 0; turn < 3 && !app.get("Accept and save").focused; ++turn) app.press(ui::Key::Tab);
    if (app.get("Accept and save").focused) app.press(ui::Key::Enter);
    app.press(ui::Key::Escape);
    app.wait_for("was not accepted");

    app.click("Reconnect");
    app.click("Accept and save");
    app.wait_for_output("$");
    app.choose("Connection(C)", "Connection details...");
    EXPECT_TRUE(app.shows("mlkem768x25519-sha256") && app.shows("(none: authenticated cipher)"));
    app.click("Close");
    app.type("exit 3\n");
    app.wait_for("The remote shell exited with status 3.");

    // "Accept and save" stored the old key as the first line of known_hosts, and the message has
    // to name that line. A changed key is refused, with the way back to the connections left.
    server.change_host_keys();
    app.click("Reconnect");
    app.wait_for("Host key changed");
    EXPECT_TRUE(app.shows("known_hosts, line 1"));
    app.press(ui::Key::Escape);
    app.click("Back to connections");
    EXPECT_EQ(app.tab_titles(), std::vector<std::string>{"Connections"});
}

TEST(SessionScreen, AsksForSecretsWithoutShowingThem) {
    const ScriptedServer server({.banner = "Staff only",
                                 .password = "sésame",
                                 .rounds = {{"", "Two steps", {{"Name:", "me", true}, {"Code:", "123"}}}}});
    const TestHome home;
    TestApp app(home, trusted_destination(home, server));
    app.wait_for("Two steps");
    EXPECT_TRUE(app.shows("Authentication") && app.shows("Staff only"));
    // One run of typing across both fields: "me" goes into Name, which is shown, and "guess" into
    // Code, which must not be. The code is wrong as well, so the login moves on to the password.
    app.type("me\n\tguess");
    EXPECT_FALSE(app.shows("guess"));
    app.press(ui::Key::Enter);

    app.wait_for("Password for me@127.0.0.1:");
    app.type("wrong\n");
    app.wait_for("That did not work. Try again.");
    app.type("sésame\n");
    app.wait_for_output("$");
    // "same" is the tail of "sésame", so the search finds a leaked password even if its accented
    // letter came out differently.
    EXPECT_FALSE(app.terminal_text().contains("same"));
}

/// OpenSSH with a `Banner` file.
struct BannerServer {
    // The comma expression writes the banner file first and then yields its path, because the
    // server that is started next is told to read it.
    explicit BannerServer(const TestHome& home, std::string_view banner)
        : file((write_file(home / "banner.txt", banner), home / "banner.txt")),
          server({.settings = {"Banner " + testing::host_path(file)}}) {
        home.trust(server);
    }

    session::Destination with_password() const {
        // The key is replaced by a path where no file is, so that the server asks for the
        // password. Without this change the login goes through with the key and shows no dialog.
        session::Destination destination = destination_of(server);
        destination.identities = {file.parent_path() / "no-key"};
        return destination;
    }

    // Has to stay above the server: members are initialised in the order of their declaration, and
    // the server's settings use this path.
    Path file;
    testing::SshServer server;
};

/// The one label that holds `text`.
ui::WidgetRecord label_holding(TestApp& app, std::string_view text) {
    std::optional<ui::WidgetRecord> found;
    // Waits until a label that no dialog blocks holds the text. On a timeout the test is marked as
    // failed but goes on, so an empty record is returned instead of reading an optional without a
    // value.
    EXPECT_TRUE(app.wait_until([&] {
        for (const ui::WidgetRecord& widget : app.window().widgets())
            if (!widget.blocked && widget.label.contains(text)) found = widget;
        return found.has_value();
    })) << app.describe_window();
    return found.value_or(ui::WidgetRecord{});
}

TEST(SessionScreen, TheBannerStandsAboveThePasswordAndBeforeTheShellsOutput) {
    const TestHome home;
    const BannerServer banner(home, "Authorised use only.\nYour password expires on Friday.\n");
    {
        TestApp app(home, banner.with_password());
        app.wait_for("Password for " + banner.server.user() + "@127.0.0.1:");
        const ui::WidgetRecord shown = label_holding(app, "Authorised use only.");
        EXPECT_EQ(shown.label, "Authorised use only.\nYour password expires on Friday.\n");
        EXPECT_TRUE(app.shows("The server says:"));
        const ui::WidgetRecord field =
            app.get({"Password for " + banner.server.user() + "@127.0.0.1:", ui::Role::SecretField});
        EXPECT_LT(shown.visible.bottom, field.rect.top);
        EXPECT_EQ(shown.visible, shown.rect) << "a short banner shows whole";
        app.type(banner.server.password() + "\n");
        app.wait_for_output("$");
        EXPECT_TRUE(
            app.terminal_text().starts_with("Authorised use only.\nYour password expires on Friday.\n"));
    }
    // Logs in with the key this time. No dialog shows the banner, so the terminal is the one place
    // where the user can read it.
    TestApp app(home, destination_of(banner.server));
    app.wait_for_output("$");
    const std::string screen = app.terminal_text();
    EXPECT_TRUE(screen.starts_with("Authorised use only.\nYour password expires on Friday.\n")) << screen;
    EXPECT_LT(screen.find("Friday."), screen.find('$'));
}

TEST(SessionScreen, AHostileBannerIsShownSanitisedAndBoundedAndMovesNoButton) {
    // The literal is split before "1m" because a hex escape takes in all hex digits that follow,
    // and would read the 1 as part of \x9B.
    std::string hostile =
        "\x1B[31mred\x1B[0m\x1B]2;title\x07\r\nline\rover\n\xC2\x9B"
        "1m";
    hostile += std::string(600, 'x') + "\n日本語のお知らせ\n";
    while (hostile.size() < 12'000) hostile += "a word or two ";
    const TestHome home;
    const BannerServer banner(home, hostile);
    for (const ui::Size window : {ui::Size{900, 600}, ui::Size{658, 454}}) {
        SCOPED_TRACE(fmt::format("{} x {}", window.width, window.height));
        TestApp app(home, banner.with_password());
        app.resize(window);
        app.wait_for("Password for " + banner.server.user() + "@127.0.0.1:");
        const ui::WidgetRecord shown = label_holding(app, "日本語のお知らせ");
        // Escape, bell, carriage return and U+009B are dropped, while line feeds and the printable
        // rest of each sequence stay: "\x1B[31mred" becomes "[31mred".
        EXPECT_TRUE(shown.label.starts_with("[31mred[0m]2;title\nlineover\n1m" + std::string(600, 'x')));
        EXPECT_FALSE(shown.label.contains('\x1B') || shown.label.contains('\r'));
        // The text is cut to 8192 characters and an ellipsis is added. Characters are counted and
        // not bytes, as the Japanese line takes three bytes for each of its characters.
        EXPECT_EQ(count_characters(shown.label), 8193U);
        EXPECT_TRUE(shown.label.ends_with("…"));
        EXPECT_LT(shown.visible.height(), shown.rect.height()) << "it scrolls";
        EXPECT_LE(shown.visible.width(), 520.0F) << "the long line wraps";

        const auto controls = [&] {
            return std::vector{
                app.get({"Password for " + banner.server.user() + "@127.0.0.1:", ui::Role::SecretField}),
                app.get({"OK", ui::Role::Button}), app.get({"Cancel", ui::Role::Button})};
        };
        const auto before = controls();
        for (const ui::WidgetRecord& control : before) {
            EXPECT_EQ(control.visible, control.rect) << control.label << " is cut";
            EXPECT_GT(control.rect.top, shown.visible.bottom) << control.label;
            EXPECT_LE(control.rect.bottom, window.height) << control.label;
        }
        // The wheel acts on what is under the pointer. The banner's text must move, while the
        // field and both buttons keep their places.
        app.move_pointer(shown.visible.center());
        app.wheel(-20);
        EXPECT_NE(label_holding(app, "日本語のお知らせ").rect, shown.rect) << "it did not scroll";
        EXPECT_EQ(controls(), before);

        app.type(banner.server.password() + "\n");
        app.wait_for_output("$");
        const std::string screen = app.terminal_text();
        // The shortened banner is followed by a line break, so the prompt starts on a line of its
        // own.
        EXPECT_TRUE(screen.contains("…\n$")) << screen;
        EXPECT_FALSE(screen.contains('\x1B'));
    }
}

TEST(SessionScreen, AHalfTypedSecretGoesWithItsSession) {
    const ScriptedServer server({.password = "secret"});
    const TestHome home;
    TestApp app(home, trusted_destination(home, server));
    app.wait_for("Password for");
    app.type("half");

    const SessionScreen& screen = std::get<SessionTab>(app.active_tab().content).screen;
    screen.handle.send(session::command::Disconnect{});
    app.wait_for("Reconnect");
    EXPECT_TRUE(screen.dialogs.prompts.empty());

    app.click("Reconnect");
    app.wait_for("Password for");
    // Had "half" been kept in the field, this would send "halfsecret" and the login would fail.
    app.type("secret\n");
    app.wait_for_output("$");
}

TEST(SessionScreen, SeveralLinesArePastedOnlyAfterAQuestionThatHoldsBackTyping) {
    const ScriptedServer server;
    const TestHome home;
    TestApp app(home, trusted_destination(home, server));
    app.wait_for_output("$");
    for (const char* answer : {"Cancel", "Paste"}) {
        // The second line names the answer that is about to be given, so the terminal shows which
        // of the two pastes got through.
        app.desktop().set_clipboard(std::string("first\nline of ") + answer);
        app.choose("Edit(E)", "Paste");
        app.wait_for("Paste several lines?");
        app.type("typed");
        app.click(answer);
    }
    app.wait_for_output("line of Paste");
    EXPECT_FALSE(app.terminal_text().contains("Cancel") || app.terminal_text().contains("typed"));
}

TEST(SessionScreen, DroppedFilesAreUploadedOrWithShiftPasted) {
    const testing::SshServer server;
    const TestHome home;
    home.trust(server);
    home.write(config::AppConfig{.notifications = {.os_notifications = true}});
    TestApp app(home, destination_of(server));
    app.wait_for_output("$");
    write_file(home / "tool.exe", "new");
    write_file(server.home() / "tool.exe", "old");

    app.send(ui::FileHoverEvent{true});
    EXPECT_TRUE(app.shows("Drop to upload into the home directory"));
    EXPECT_EQ(app.shows("Hold Shift when dropping"), platform::is_windows());
    app.drop_files({home / "tool.exe"});
    app.wait_for("already exists. Replace it?");
    app.press(ui::Key::Escape);
    app.wait_for("Cancelled");
    app.click("Close notice");

    app.drop_files({home / "tool.exe"});
    app.wait_for("already exists. Replace it?");
    // The window loses the focus before the upload ends, which calls for a system notification.
    // The upload cancelled earlier must have given none, so exactly one is expected.
    app.send(ui::FocusEvent{false});
    app.click("Replace");
    app.wait_for("Done");
    EXPECT_EQ(read_file(server.home() / "tool.exe"), "new");
    ASSERT_EQ(app.notifier.shown.size(), 1U);
    EXPECT_EQ(app.notifier.shown[0].first, "Upload finished");

    app.drop_files({server.home()}, ui::SHIFT);
    app.wait_for("is a folder: only files can be pasted.");
    app.press(ui::Key::Escape);
    app.drop_files({home / "tool.exe"}, ui::SHIFT);
    // The .exe name brings up a question even for a single line of plain text; after Paste it is
    // the file's content, "new", that reaches the prompt.
    app.wait_for("tool.exe (its name is that of a format that is not text)");
    app.click("Paste");
    app.wait_for_output("$ new");
}

TEST(SessionScreen, AnUploadThatTheWindowEndsLeavesNothingOnTheServer) {
    const testing::SshServer server;
    const TestHome home;
    home.trust(server);
    write_file(home / "huge", "");
    // Zeros that take no room on the disk, more than any test sends.
    std::filesystem::resize_file(home / "huge", std::uintmax_t{1} << 32);
    const auto staged = [&](std::uintmax_t larger_than) {
        return testing::count_files(server.home(), ".brisvane-", ".part", larger_than);
    };
    for (const std::string_view ending : {"Disconnect", "Close tab", "Quit"}) {
        SCOPED_TRACE(ending);
        {
            TestApp app(home, destination_of(server));
            app.wait_for_output("$");
            app.drop_files({home / "huge"});
            // More than 1 MiB has to be on the server before the upload is ended, so that there is
            // a partial file to clean up.
            ASSERT_TRUE(app.wait_until([&] { return staged(1 << 20) > 0; }));
            if (ending == "Disconnect") {
                app.choose("Connection(C)", "Disconnect");
            } else {
                // Both ways ask first, and the button that confirms has the same text as the
                // ending. The plain disconnect above asks nothing.
                ending == "Quit" ? app.request_close() : app.press(ui::Key::W, ui::CTRL_SHIFT);
                app.click({ending, ui::Role::Button});
            }
            // The program that quits waits for its sessions to end as it leaves.
            if (app.running()) EXPECT_TRUE(app.wait_until([&] { return staged(0) == 0; }));
        }
        // Counted after the block, when the app has been destroyed, since a program that quits may
        // clean up as late as that.
        EXPECT_EQ(staged(0), 0);
        EXPECT_FALSE(std::filesystem::exists(server.home() / "huge"));
    }
}

TEST(SessionScreen, TelnetWarnsFirstAndALogThatCannotStartSaysSo) {
    const testing::TelnetServer server;
    const TestHome home;
    write_file(home / "file", "");
    // The log directory is an ordinary file, so no log can be created in it. The recording started
    // afterwards must work all the same.
    home.write(config::AppConfig{.logging = {.directory = home / "file"}});
    TestApp app(home);
    app.open_tab(profile_of(server, "router"));
    app.click("Connect without encryption");
    app.wait_for_output("$");
    app.click("⚠ Not encrypted");
    EXPECT_TRUE(app.shows("Nothing is encrypted."));
    app.click("Close");

    app.choose("File(F)", "Start log");
    app.wait_for("The log could not be started: could not create");
    app.press(ui::Key::Escape);
    app.choose("File(F)", "Start recording");
    app.wait_for("[REC]");
    app.type("exit\n");
    app.wait_for("The host closed the connection.");
    EXPECT_FALSE(app.shows("[REC]"));
}

TEST(SessionScreen, TheDoubleClickThatOpensATelnetProfileLeavesItsWarningAlone) {
    const testing::TelnetServer server;
    const TestHome home;
    home.write(config::ProfileList{.profiles = {profile_of(server, "router")}});
    TestApp app(home);
    app.desktop().set_clipboard("before");
    app.click(app.labels(ui::Role::ListItem).at(0));
    const ui::WidgetRecord warning = app.get(text::telnet_confirm_text(testing::LOOPBACK, server.port()));
    // The system counts the second click, which lands on the warning, as the rest of the double click.
    app.move_pointer(warning.rect.center());
    // A double click on text can select a word, and Ctrl+C would then copy it over "before". The
    // unchanged clipboard shows that nothing was selected.
    app.press_button(ui::PointerButton::Primary, ui::PLAIN, 2);
    app.release_button(ui::PointerButton::Primary, ui::PLAIN, 2);
    app.press(ui::Key::C, ui::CTRL);
    EXPECT_EQ(app.desktop().clipboard(), "before");
    EXPECT_FALSE(app.get(warning.label).focused);
    app.click("Connect without encryption");
    app.wait_for_output("$");
}

TEST(SessionScreen, TheSizeLabelLeavesTheConnectingPanelInView) {
    // A server that says nothing keeps the connecting panel on screen for as long as the test
    // needs it.
    const ScriptedServer server({.silence = ServerScript::Silence::FromTheStart});
    const TestHome home;
    TestApp app(home, trusted_destination(home, server));
    app.wait_for("Connecting to ");
    // A new size shows the label again.
    app.resize({800, 500});
    const std::vector<std::string> labels = app.labels(ui::Role::Label);
    const auto framed = [&](const std::function<bool(const std::string&)>& wanted) {
        const auto found = std::ranges::find_if(labels, wanted);
        EXPECT_NE(found, labels.end()) << app.describe_window();
        // Each stands in a frame of its own around it.
        return found == labels.end() ? ui::Rect{} : app.get(*found).rect.inset(-16, -12);
    };
    const ui::Rect label = framed([](const std::string& text) {
        int columns = 0;
        int rows = 0;
        // The numbers are put back through grid_size_label and compared, as sscanf alone would
        // also accept a text that goes on after them.
        return std::sscanf(text.c_str(), "%d x %d", &columns, &rows) == 2 &&
               text == text::grid_size_label(columns, rows);
    });
    const ui::Rect panel = framed([](const std::string& text) { return text.starts_with("Connecting to "); });
    // An empty rectangle intersects nothing, so without this check the next one would pass even if
    // a label had not been found.
    EXPECT_FALSE(label.empty() || panel.empty());
    EXPECT_TRUE(label.intersection(panel).empty());
}

TEST(SessionScreen, NamesTheLogOfATypedDestinationAfterItsLabel) {
    const testing::SshServer server;
    const TestHome home;
    home.trust(server);
    home.write(
        config::AppConfig{.logging = {.directory = home / "logs", .file_name = "{profile}_{host}.log"}});
    TestApp app(home);
    app.open_tab(session::Destination{.host = testing::LOOPBACK,
                                      .port = server.port(),
                                      .user = server.user(),
                                      .identities = {server.client_key()}});
    app.wait_for_output("$");
    app.choose("File(F)", "Start log");
    const std::string name = fmt::format("{}@{} (port {})_{}.log", server.user(), testing::LOOPBACK,
                                         server.port(), testing::LOOPBACK);
    EXPECT_TRUE(app.wait_until([&] { return std::filesystem::exists(home / "logs" / name); })) << name;
}

TEST(SessionScreen, PutsAnIpv6AddressBesideItsPortInBrackets) {
    const TestHome home;
    TestApp app(home);
    // Without brackets the message would read "::1:1", which is a valid address itself.
    app.open_tab(session::Destination{.host = "::1", .port = 1, .user = "me"});
    app.wait_for("Cannot connect to [::1]:1: ");
}

TEST(PastePreview, IsBoundedAndHidesNothing) {
    // U+202E reverses the direction of text and could disguise a command, so it is spelt out; the
    // joiner U+200D stays. Line ends become plain line feeds, and the last one is dropped.
    EXPECT_EQ(paste_preview("a\u202Eb\r\nc\u200D\r\n"), "a<U+202E>b\nc\u200D");
    const std::string forty_two_lines(42, '\n');
    // "a", its line feed and 8190 x make the 8192 characters that are shown. The text has 44
    // lines: "a", the x, "lost" and 41 empty ones. Four are reported as more, so the first 40 are
    // kept before the length is cut, which takes "lost" away.
    EXPECT_EQ(paste_preview("a\n" + std::string(9000, 'x') + "\nlost" + forty_two_lines),
              "a\n" + std::string(8190, 'x') + "…... and 4 more lines");
}

TEST(TransferNotices, RunOutComeBackAndAreAnnouncedOnce) {
    using Entry = session::TransferEntry;
    const std::vector<Entry> list{
        {.id = 1, .state = session::TransferFailure{session::TransferFailure::ConnectionEnded{}}},
        {.id = 2, .state = Entry::Cancelled{}},
        {.id = 3, .state = Entry::Running{}}};
    // The time is passed in, so hours can go by in the test without any waiting.
    const TransferNotices::Clock::time_point start;
    TransferNotices notices;
    // Of the three, just the failure is announced: the cancelled transfer is the user's own doing,
    // and the third still runs.
    EXPECT_EQ(notices.take_finished(list).size(), 1U);
    EXPECT_EQ(notices.update(list, 5s, start).expiry, start + 5s);
    // The expiry itself counts as run out. The transfer that is still running stays.
    EXPECT_EQ(notices.update(list, 5s, start + 5s).entries, std::vector{&list[2]});
    notices.toggle();
    EXPECT_TRUE(notices.update(list, 5s, start + 6s).entries.empty());
    notices.toggle();
    // Shown again at 6 or 7 seconds, the finished entries get their full 5 seconds anew, from the
    // first update after the toggle: 7 + 5 = 12.
    EXPECT_EQ(notices.update(list, 5s, start + 7s).expiry, start + 12s);
    // A duration of 0 means that notices do not run out, so all three are there after an hour.
    EXPECT_EQ(notices.update(list, 0s, start + 1h).entries.size(), 3U);
    EXPECT_TRUE(notices.take_finished(list).empty());
}

}  // namespace
}  // namespace brisvane::app
