#include <gtest/gtest.h>

#include "brisvane/base/scope_exit.hpp"
#include "brisvane/ssh/sftp/names.hpp"
#include "test_app.hpp"
#include "text/common.hpp"
#include "text/errors.hpp"
#include "text/forwards.hpp"
#include "tools/forwards_window.hpp"
#include "tools/remote_browser.hpp"

namespace brisvane::app {
namespace {

using testing::read_file;
using testing::write_file;

class SessionTools : public ::testing::Test {
protected:
    void SetUp() override {
        home.trust(server);
        app.open_tab(destination_of(server));
        app.wait_for_output("$");
    }

    testing::SshServer server;
    TestHome home;
    TestApp app{home};
};

TEST_F(SessionTools, ForwardsAreCheckedStartedAndStopped) {
    // However many errors a click shows, and beside a warning, the button stays under the pointer.
    for (const char* listen : {"no such address", "0.0.0.0", "localhost"}) {
        app.choose("Connection(C)", "Port forwards...");
        EXPECT_TRUE(app.shows("No port forwards.") && !app.shows("definition"));
        app.fill("Listen on", listen);
        const ui::Rect start = app.get("Start").rect;
        app.click("Start");
        EXPECT_TRUE(app.shows("definition: local and remote forwards need a target host and port"));
        EXPECT_EQ(app.get("Start").rect, start) << listen;
        if (listen[0] != 'l') app.press(ui::Key::Escape);
    }

    app.fill("Listen on", " [127.0.0.1] ");
    app.fill("Target host", "db");
    app.fill("Target port", "5432");
    app.click("Start");
    app.wait_for("Active");
    EXPECT_TRUE(app.shows("L 127.0.0.1:0 -> db:5432") && app.shows("0 open,\n0 in all"));
    app.click("Stop");
    app.wait_for("No port forwards.");

    app.choose("Type", "Dynamic (-D): SOCKS5 proxy here");
    app.fill("Port (0: any free one)", std::to_string(server.port()));
    app.click("Start");
    app.wait_for("Failed");

    // The server keeps a remote forward on its loopback address, whatever is asked.
    app.choose("Type", "Remote (-R): the server listens");
    app.fill("Listen on", "*");
    app.fill("Port (0: any free one)", "0");
    app.click("Start");
    app.wait_for("\n(on the server)");
    app.get("(!)");

    // The messages wait behind the dialog.
    app.press(ui::Key::Escape);
    app.wait_for("D 127.0.0.1:" + std::to_string(server.port()) + " did not start: cannot listen on");
    app.press(ui::Key::Escape);
    app.wait_for("Port forward open to other machines");
}

TEST_F(SessionTools, RemoteFilesAreBrowsedAndCopiedBothWays) {
    write_file(server.home() / "data" / "report.txt", std::string(1536, 'x'));
    write_file(home / "upload.txt", "up");
    app.choose("Connection(C)", "Remote files...");
    app.double_click("data/");
    app.click("report.txt");
    EXPECT_TRUE(app.shows("1.5 KiB"));
    app.file_dialogs.will_pick(home / "");
    app.click("Download 1 selected...");
    app.wait_for("Done");
    EXPECT_EQ(read_file(home / "report.txt").size(), 1536U);

    app.fill("Folder", "/no/such/folder");
    app.click("Go");
    app.wait_until_gone("Listing...");
    EXPECT_TRUE(app.shows("report.txt"));
    app.click("Close");

    app.choose("Connection(C)", "Remote files...");
    EXPECT_EQ(app.get({"report.txt", ui::Role::ListItem}).selected, false);
    app.file_dialogs.will_pick(home / "upload.txt");
    app.click("Upload files here...");
    EXPECT_TRUE(
        app.wait_until([&] { return std::filesystem::exists(server.home() / "data" / "upload.txt"); }));

    // A folder that is not there is told of by its own name, not by that of the file that would have been
    // received in it.
    app.click("report.txt");
    app.file_dialogs.will_pick(home / "missing" / "");
    app.click("Download 1 selected...");
    app.click("Close");
    app.hover("Failed");
    ASSERT_TRUE(app.wait_until([&] { return !app.labels(ui::Role::Tooltip).empty(); }));
    const std::string reason = app.labels(ui::Role::Tooltip).front();
    EXPECT_TRUE(reason.starts_with(ssh::escape_local_path(home / "missing") + ": ")) << reason;
    EXPECT_EQ(reason.find(".brisvane-"), std::string::npos) << reason;
}

TEST_F(SessionTools, RemoteFilesShowWhatAnUploadPutThereOnceItEnds) {
    write_file(server.home() / "data" / "report.txt", "r");
    write_file(home / "upload.txt", "up");
    write_file(home / "tree" / "leaf.txt", "leaf");
    app.choose("Connection(C)", "Remote files...");
    app.double_click("data/");
    app.click("report.txt");
    app.file_dialogs.will_pick(home / "upload.txt");
    app.click("Upload files here...");
    // Without Refresh, and with the row that was selected still selected.
    app.wait_for("upload.txt");
    app.wait_until_gone("Listing...");
    EXPECT_TRUE(app.get({"report.txt", ui::Role::ListItem}).selected);
    EXPECT_EQ(app.get({"upload.txt", ui::Role::ListItem}).selected, false);

    // A folder dropped on the session goes where the list was; the list shows it even when it was opened
    // before the upload ended.
    app.click("Close");
    app.drop_files({home / "tree"});
    app.choose("Connection(C)", "Remote files...");
    app.wait_for("tree/");
    app.double_click("tree/");
    app.wait_for("leaf.txt");
}

TEST(RemoteBrowser, KeepsTheBytesOfNamesThatAreNotText) {
    RemoteBrowser browser;
    browser.receive(
        ssh::RemoteListing{"/a\xFF", {{"b\x1B", ssh::RemoteKind::File}, {"z", ssh::RemoteKind::Directory}}});
    std::optional<RemoteBrowser::Action> action;
    ui::testing::Driver driver([&](ui::Ui& ui) {
        if (auto decided = browser.show(ui)) action = std::move(decided);
    });
    EXPECT_EQ(driver.labels(ui::Role::ListItem), (std::vector<std::string>{"z/", "b\\u{1b}"}));
    driver.click("b\\u{1b}");
    driver.click("Download 1 selected...");
    EXPECT_EQ(std::get<RemoteBrowser::Download>(action.value()).remote_paths.at(0), "/a\xFF/b\x1B");
    driver.click("Go");
    EXPECT_EQ(std::get<session::command::ListRemoteFolder>(action.value()).path, "/a\xFF");
}

TEST(RemoteBrowser, ListsAgainAfterAnUploadIntoItsFolderOrNearIt) {
    RemoteBrowser browser;
    browser.receive(ssh::RemoteListing{"/srv/a/", {{"b", ssh::RemoteKind::Directory}}});
    std::optional<RemoteBrowser::Action> action;
    ui::testing::Driver driver([&](ui::Ui& ui) {
        if (auto decided = browser.show(ui)) action = std::move(decided);
    });
    for (const auto& [folder, lists] :
         std::initializer_list<std::pair<std::optional<std::string>, bool>>{{"/srv/ab", false},
                                                                            {"/srv/b", false},
                                                                            {"/srv/a", true},
                                                                            {"/srv/a/b/c", true},
                                                                            {"/srv", true},
                                                                            {"/", true},
                                                                            {std::nullopt, true}}) {
        action.reset();
        browser.upload_ended(folder);
        driver.settle();
        EXPECT_EQ(action.has_value(), lists) << folder.value_or("unknown");
        if (action) EXPECT_EQ(std::get<session::command::ListRemoteFolder>(*action).path, "/srv/a/");
    }

    // Not while another folder is on its way.
    driver.double_click("b/");
    action.reset();
    browser.upload_ended("/srv/a");
    driver.settle();
    EXPECT_FALSE(action.has_value());
}

TEST(ForwardsWindow, KeepsTheWordsOfItsForwardsWholeAsTheyChange) {
    const auto forward = [](std::string host) {
        return ssh::ForwardStatus{
            .spec = {.bind_port = 8080, .target_host = std::move(host), .target_port = 80}};
    };
    const std::vector<ssh::ForwardStatus> longer{
        forward("a-host-name-of-one-long-word-that-wraps-nowhere.example")};
    const std::string definition = describe(longer.front().spec);
    // The column of the forwards is as narrow as the window lets it be, and never narrower than a word.
    const auto drawn_width = [&](const std::vector<ssh::ForwardStatus>& first) {
        std::vector<ssh::ForwardStatus> shown = first;
        ForwardsWindow window;
        ui::testing::Driver driver([&](ui::Ui& ui) { window.show(ui, shown); }, {420, 600});
        shown = longer;
        driver.settle();
        return driver.get(definition).rect.width();
    };
    EXPECT_EQ(drawn_width({forward("short")}), drawn_width(longer));
}

// In a window of the size that the program opens with, the columns beside the forwards keep their lines
// whole: a forward with a long target name wraps inside it instead.
TEST(ForwardsWindow, KeepsAddressesAndTitlesWholeBesideALongForward) {
    const ssh::ForwardStatus listening{.spec = {.bind_port = 18080,
                                                .target_host = "intranet-build-server.example.internal",
                                                .target_port = 8080},
                                       .live = {.listen_addresses = {{"127.0.0.1:18080"}, {"[::1]:18080"}}}};
    ssh::ForwardStatus failing{.spec = {.bind_port = 18081, .target_host = "db", .target_port = 80}};
    failing.live.total_connections = 1;
    failing.live.last_error = {ssh::ForwardConnectionError::ConnectTimedOut{"db", 80}};
    const std::vector<ssh::ForwardStatus> shown{listening, failing};
    ForwardsWindow window;
    ui::testing::Driver driver([&](ui::Ui& ui) { window.show(ui, shown); }, {660, 480});

    EXPECT_EQ(driver.get("127.0.0.1:18080\n[::1]:18080").rect.height(),
              driver.get("0 open,\n0 in all").rect.height());
    EXPECT_EQ(driver.get("0 open,\n1 in all").rect.height(), driver.get("0 open,\n0 in all").rect.height());
    EXPECT_EQ(driver.get("Active").rect.height(), driver.get("Starting").rect.height());
}

/// The widget is whole in view in a window of `size`.
void expect_in_view(ui::testing::Driver& driver, const ui::testing::Target& target, ui::Size size) {
    const ui::WidgetRecord widget = driver.get(target);
    EXPECT_EQ(widget.visible, widget.rect)
        << widget.label << " at " << size.width << " x " << size.height << "\n"
        << driver.describe_window();
}

// From the start the list has room for whole rows, each with two addresses: two in a window of 80 x 24
// cells, which a session's window opens with, and more in a taller one. Start and Close stay in view
// below it, in either language.
TEST(ForwardsWindow, ShowsWholeRowsAndItsButtonsAtTheFirstSize) {
    std::vector<ssh::ForwardStatus> shown;
    for (std::uint16_t port = 18080; port < 18085; ++port) {
        const std::string number = std::to_string(port);
        shown.push_back({.id = port,
                         .spec = {.bind_port = port, .target_host = "db", .target_port = 5432},
                         .live = {.listen_addresses = {{"127.0.0.1:" + number}, {"[::1]:" + number}}}});
    }
    const ScopeExit restore([] { text::set_ui_language(text::UiLanguage::English); });
    for (const text::UiLanguage language : {text::UiLanguage::English, text::UiLanguage::Japanese}) {
        text::set_ui_language(language);
        for (const auto& [size, rows] : {std::pair{ui::Size{658, 454}, 2U}, {ui::Size{900, 600}, 3U}}) {
            ForwardsWindow window;
            ui::testing::Driver driver([&](ui::Ui& ui) { window.show(ui, shown); }, size);
            const auto in_view = [&](const ui::testing::Target& target) {
                expect_in_view(driver, target, size);
            };
            for (std::size_t row = 0; row < rows; ++row) {
                in_view({text::FORWARD_STOP.str(), row});
                const std::string number = std::to_string(shown[row].spec.bind_port);
                in_view("127.0.0.1:" + number + "\n[::1]:" + number);
                in_view({text::forward_connections_label(0, 0), row});
            }
            in_view({text::FORWARD_START.str(), ui::Role::Button});
            in_view({text::CLOSE.str(), ui::Role::Button});
        }
    }
}

/// Forwards to a local service, listening on both loopback addresses, as a session's list shows them.
std::vector<ssh::ForwardStatus> local_forwards(std::uint16_t first, std::size_t count) {
    std::vector<ssh::ForwardStatus> forwards;
    for (std::uint16_t port = first; port < first + count; ++port) {
        const std::string number = std::to_string(port);
        forwards.push_back({.id = port,
                            .spec = {.target_host = "127.0.0.1", .target_port = 45834},
                            .live = {.listen_addresses = {{"127.0.0.1:" + number}, {"[::1]:" + number}}}});
    }
    return forwards;
}

// Below the width that it opens with, the list keeps each address of its forwards whole as long as it
// has the room for it, whether a forward has failed or not; where it has no room for the last errors
// beside the forwards, they go under them from the start, so that the columns stay where they are when
// the first error comes.
TEST(ForwardsWindow, KeepsItsAddressesWholeInNarrowWindows) {
    const ScopeExit restore([] { text::set_ui_language(text::UiLanguage::English); });
    for (const text::UiLanguage language : {text::UiLanguage::English, text::UiLanguage::Japanese}) {
        text::set_ui_language(language);
        for (const ui::Size size : {ui::Size{900, 600}, {658, 454}, {560, 420}, {480, 400}}) {
            std::vector<ssh::ForwardStatus> shown = local_forwards(45971, 3);
            ForwardsWindow window;
            ui::testing::Driver driver([&](ui::Ui& ui) { window.show(ui, shown); }, size);
            const auto expect_whole = [&](const std::string& label) {
                const ui::WidgetRecord widget = driver.get(label);
                const float room = driver.get({text::FORWARDS_TITLE.str(), ui::Role::Dialog})
                                       .rect.inset(ui::theme::MARGIN, 0)
                                       .width();
                for (const auto line : std::views::split(std::string_view(label), '\n'))
                    for (const auto word : std::views::split(std::string_view(line), ' ')) {
                        const float width =
                            driver.desktop().measure(std::string_view(word), ui::BODY_STYLE).width;
                        if (width < room)
                            EXPECT_GE(widget.rect.width() + 0.5F, width)
                                << std::string_view(word) << " of " << label << " at " << size.width << "\n"
                                << driver.describe_window();
                    }
            };
            const auto listening_at = [&] { return driver.get("127.0.0.1:45971\n[::1]:45971").rect.left; };
            const float before = listening_at();
            for (const ssh::ForwardStatus& forward : shown) {
                expect_whole(describe(forward.spec));
                expect_whole(fmt::format("127.0.0.1:{0}\n[::1]:{0}", forward.id));
            }
            expect_whole(text::FORWARD_ACTIVE.str());
            expect_whole(text::forward_connections_label(0, 0));
            shown[1].start_error = {ssh::ForwardStartError::RemoteRefused{"127.0.0.1:45972"}};
            driver.settle();
            expect_whole(describe(shown[0].spec));
            expect_whole("127.0.0.1:45971\n[::1]:45971");
            if (size.width < 900) EXPECT_EQ(listening_at(), before) << size.width;
        }
    }
}

// A forward started while the list shows all that it can comes into view, and so does the error of a
// start that failed; the rows of a window that opens stay where they begin.
TEST(ForwardsWindow, BringsANewForwardIntoView) {
    for (const ui::Size size : {ui::Size{658, 454}, {480, 400}}) {
        std::vector<ssh::ForwardStatus> shown = local_forwards(45971, 3);
        ForwardsWindow window;
        ui::testing::Driver driver([&](ui::Ui& ui) { window.show(ui, shown); }, size);
        const auto in_view = [&](const ui::testing::Target& target) { expect_in_view(driver, target, size); };
        in_view({text::FORWARD_STOP.str(), 0});
        shown.push_back(local_forwards(45974, 1).front());
        driver.settle();
        in_view("127.0.0.1:45974\n[::1]:45974");
        in_view({text::FORWARD_STOP.str(), 3});
        shown.push_back({.id = 45975, .spec = {.target_host = "127.0.0.1", .target_port = 45834}});
        driver.settle();
        in_view({text::FORWARD_STOP.str(), 4});
        shown.back().start_error = {ssh::ForwardStartError::RemoteRefused{"127.0.0.1:45975"}};
        driver.settle();
        in_view(text::error_text(*shown.back().start_error));
    }
}

// Its texts are kept between frames, and built again when their forward or the language changes.
TEST(ForwardsWindow, ShowsEachChangeOfAForwardInTheLanguageInUse) {
    std::vector<ssh::ForwardStatus> shown{
        {.spec = {.bind_port = 8080, .target_host = "db", .target_port = 80}}};
    ForwardsWindow window;
    ui::testing::Driver driver([&](ui::Ui& ui) { window.show(ui, shown); });
    EXPECT_TRUE(driver.shows("0 open,\n0 in all") && driver.shows("Starting"));

    const std::vector<std::pair<void (*)(ssh::ForwardStatus&), const char*>> changes{
        {[](ssh::ForwardStatus& forward) { forward.live.listen_addresses = {{"127.0.0.1:8080"}}; },
         "127.0.0.1:8080"},
        {[](ssh::ForwardStatus& forward) { forward.live.total_connections = 2; }, "0 open,\n2 in all"},
        {[](ssh::ForwardStatus& forward) {
             forward.live.last_error = {ssh::ForwardConnectionError::ConnectTimedOut{"db", 80}};
         },
         "db:80"},
        {[](ssh::ForwardStatus& forward) {
             forward.live.last_error = {ssh::ForwardConnectionError::ConnectTimedOut{"db", 81}};
         },
         "db:81"},
        {[](ssh::ForwardStatus& forward) { forward.spec.target_host = "cache"; }, "-> cache:80"},
    };
    for (const auto& [change, text] : changes) {
        change(shown.front());
        driver.settle();
        EXPECT_TRUE(driver.shows(text)) << text;
    }
    EXPECT_FALSE(driver.shows("db:80"));

    const ScopeExit restore([] { text::set_ui_language(text::UiLanguage::English); });
    text::set_ui_language(text::UiLanguage::Japanese);
    driver.settle();
    EXPECT_TRUE(driver.shows("接続中 0、\n累計 2"));
    EXPECT_FALSE(driver.shows("0 open,\n2 in all"));
}

}  // namespace
}  // namespace brisvane::app
