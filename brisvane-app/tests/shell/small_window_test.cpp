// The default window of 80 x 24 cells, and windows shorter still: everything in it can be reached.

#include <gtest/gtest.h>

#include "brisvane/ssh/error.hpp"
#include "shell/tab.hpp"
#include "test_app.hpp"
#include "text/forwards.hpp"
#include "text/launcher.hpp"
#include "text/menus.hpp"
#include "text/session.hpp"
#include "text/shell.hpp"
#include "text/transfers.hpp"

namespace brisvane::app {
namespace {

using ui::Role;

// Width and height. The tests set it themselves instead of relying on the size that the program
// opens with, and the page test keeps the width but goes down to heights of 300 and 220.
constexpr ui::Size SMALL_WINDOW{658, 454};

// Runs each test once for each language, since the length of the words decides what fits. Labels
// are therefore looked up through the `text` constants, not written out as in English.
class SmallWindow : public ::testing::TestWithParam<config::Language> {
protected:
    /// A home whose settings choose the language.
    struct Home : TestHome {
        // Writes the settings while the home is being built, so that they are there before the
        // program starts from it.
        explicit Home(config::Language language) {
            config::AppConfig settings;
            settings.language = language;
            write(settings);
        }
    };

    /// The forwards list of the test below, whose failed forward listens on `taken`.
    void expect_whole_forwards(const std::string& taken);

    /// The widget whose tooltip begins with `text`.
    ui::WidgetRecord described(std::string_view text) {
        // The first match in the window's order counts. Comparing just the beginning lets a
        // tooltip go on with more detail.
        for (const ui::WidgetRecord& widget : app.window().widgets())
            if (widget.description.starts_with(text)) return widget;
        // Marks the test as failed without ending it; the caller goes on with an empty record.
        ADD_FAILURE() << "nothing tells " << text << "\n" << app.describe_window();
        return {};
    }

    // Must stand before `app`, which is built from it: members are built in the order they are
    // declared.
    Home home{GetParam()};
    TestApp app{home};
};

TEST_P(SmallWindow, KeepsTheMarksToTheMenuBarsLine) {
    const testing::SshServer server;
    home.trust(server);
    app.open_tab(destination_of(server));
    app.wait_for_output("$");
    auto& screen = std::get<SessionTab>(app.active_tab().content).screen;
    // The connection's state is set by hand, so the marks appear whatever the server agreed on and
    // without any log or recording being made. This key exchange is a classical one, which brings
    // the warning.
    screen.connection->details->key_exchange = "curve25519-sha256";
    screen.log_path = home / "session.log";
    screen.recording_path = home / "session.rec";

    for (const ui::Size size : {ui::Size{1200, 600}, SMALL_WINDOW}) {
        app.resize(size);
        app.settle();
        // Help is taken as the last menu title, so a mark to the right of it covers no menu.
        const ui::Rect menu = app.get({text::HELP_MENU.str(), Role::MenuTitle}).rect;
        for (const std::string_view tooltip :
             {text::NOT_POST_QUANTUM_WARNING.view(), text::LOG_MARK_TOOLTIP.view(),
              text::RECORDING_MARK_TOOLTIP.view()}) {
            const ui::WidgetRecord mark = described(tooltip);
            EXPECT_GT(mark.rect.left, menu.right) << tooltip;
            EXPECT_LE(mark.rect.right, size.width) << tooltip;
            // The centres may differ by 1, which allows for rounding but not for a second line.
            EXPECT_NEAR(mark.rect.center().y, menu.center().y, 1) << tooltip;
        }
        // The warning's words show at a width of 1200 but not at 658, while its tooltip was found
        // above at both.
        EXPECT_EQ(app.shows(text::NOT_POST_QUANTUM_MARK.str()), size.width > 1000) << size.width;
    }
}

TEST_P(SmallWindow, ShowsTheForwardsWholeAndStartWithoutScrolling) {
    const testing::SshServer server;
    home.trust(server);
    app.resize(SMALL_WINDOW);
    app.open_tab(destination_of(server));
    app.wait_for_output("$");
    app.choose(text::CONNECTION_MENU.str(), text::MENU_PORT_FORWARDS.str());
    // `visible` is the part of the widget that is not clipped, so it equals the whole `rect` just
    // when nothing is cut off or scrolled away.
    const auto in_view = [&](const ui::testing::Target& target) {
        const ui::WidgetRecord widget = app.get(target);
        EXPECT_EQ(widget.visible, widget.rect) << widget.label << "\n" << app.describe_window();
    };
    // Checked with an empty list and again with four forwards in it, as a growing list could push
    // the buttons out of the window.
    const auto buttons_in_view = [&] {
        in_view({text::FORWARD_START.str(), Role::Button});
        in_view({text::CLOSE.str(), Role::Button});
    };
    buttons_in_view();

    // A local forward, a remote one, and one that cannot listen where the server does; each on any free port,
    // since other tests run beside this one.
    const std::string taken = std::to_string(server.port());
    // The last one listens on every interface, which gives it the mark of an exposed forward that
    // `expect_whole_forwards` looks for.
    const struct {
        text::Text kind;
        std::string_view listen, port;
    } forwards[] = {{text::FORWARD_LOCAL, "localhost", "0"},
                    {text::FORWARD_REMOTE, "localhost", "0"},
                    {text::FORWARD_LOCAL, "127.0.0.1", taken},
                    {text::FORWARD_LOCAL, "0.0.0.0", "0"}};
    // Filled in once, as the form keeps the target from one forward to the next. Nothing connects
    // through the forwards, so nothing needs to answer there and the counts stay at zero.
    app.fill(text::FORWARD_TARGET_HOST.str(), "localhost");
    app.fill(text::FORWARD_TARGET_PORT.str(), "9");
    for (std::size_t forward = 0; forward < std::size(forwards); ++forward) {
        app.choose(text::FORWARD_TYPE.str(), forwards[forward].kind.str());
        app.fill(text::FORWARD_LISTEN_ON.str(), forwards[forward].listen);
        app.fill(text::FORWARD_LISTEN_PORT.str(), forwards[forward].port);
        app.click(text::FORWARD_START.str());
        // Indexes start at 0, so the wait after the third forward is for a third Stop button.
        // Waiting each time keeps the rows in the order of the array.
        ASSERT_TRUE(
            app.wait_until([&] { return app.find({text::FORWARD_STOP.str(), forward}).has_value(); }));
    }
    // Index 2 is the third active forward; together with the failed one that makes all four.
    ASSERT_TRUE(app.wait_until([&] {
        return app.find({text::FORWARD_ACTIVE.str(), 2}).has_value() && app.find(text::FORWARD_FAILED.str());
    })) << app.describe_window();
    // The error that the failure brought is behind the forwards dialog.
    while (app.find({text::CLOSE.str(), 1})) app.click({text::CLOSE.str(), 0});
    // In the default window and back in the small one, with every column as its content needs.
    for (const ui::Size size : {ui::Size{900, 600}, SMALL_WINDOW}) {
        app.resize(size);
        app.settle();
        SCOPED_TRACE(size.width);
        expect_whole_forwards(taken);
    }
    buttons_in_view();
}

// A long notice must wrap beside its close mark, not run under it or push it out of the window.
TEST_P(SmallWindow, KeepsTheCloseMarkOfANoticeAtItsTopRight) {
    app.resize(SMALL_WINDOW);
    // No server is started for this: the test just needs a session that has ended.
    app.open_tab(session::Destination{.host = testing::LOOPBACK, .port = 1, .user = "me"});
    auto& screen = std::get<SessionTab>(app.active_tab().content).screen;
    // The attempt must be over before the status is replaced below, or its own outcome could still
    // arrive and overwrite it.
    ASSERT_TRUE(app.wait_until([&] { return screen.state == ScreenState::Ended; }));
    // Four lines or more, with paths that do not fit beside the mark.
    const std::string folder = "/home/someone-with-a-long-name/.ssh-folder-of-a-user-whose-name-is-long/";
    screen.status = text::connect_failed_text(ssh::SshError{ssh::SshError::AuthenticationFailed{
        {{ssh::AuthMethod::Agent, {}, ssh::AuthSkipReason{ssh::AuthSkipReason::NoAgent{}}},
         {ssh::AuthMethod::PublicKey,
          {},
          ssh::AuthSkipReason{ssh::AuthSkipReason::NoKeyFile{{folder + "id_ed25519", folder + "id_rsa"}}}},
         {ssh::AuthMethod::Password, {}, ssh::AuthAttempt::Cancelled{}}}}});
    app.settle();

    const ui::WidgetRecord text = app.get(screen.status);
    const ui::WidgetRecord mark = app.get({text::CLOSE_NOTICE.str(), Role::Button});
    // Makes sure that the text really wrapped. With a short one the checks below would prove
    // little.
    EXPECT_GT(text.rect.height(), 3 * mark.rect.height());
    EXPECT_GE(mark.rect.left, text.rect.right);
    // Near the top of the text, where a mark centred on a notice this tall would fail.
    EXPECT_LE(mark.rect.top, text.rect.top + 4);
    EXPECT_EQ(mark.visible, mark.rect);
}

// Measures cells in lines of text: a cell higher than its own line breaks explain has been wrapped
// by a narrow column.
void SmallWindow::expect_whole_forwards(const std::string& taken) {
    // Every heading whole, and every cell's lines as its text breaks them, so that no address or count
    // breaks.
    for (const text::Text heading : {text::FORWARD_COLUMN_FORWARD, text::FORWARD_COLUMN_LISTENING,
                                     text::FORWARD_COLUMN_STATE, text::FORWARD_COLUMN_CONNECTIONS})
        EXPECT_EQ(app.get(heading.str()).description, "") << heading.str() << " is cut";
    // The state "active" is a single line, so its height serves as the unit.
    const float line = app.get({text::FORWARD_ACTIVE.str(), 0}).rect.height();
    // Rounded, so that small differences do not count: with a line of 18, a cell of 37 is 2.06
    // lines and gives 2.
    const auto lines = [&](const ui::WidgetRecord& widget) {
        return std::lround(widget.rect.height() / line);
    };
    // Finds the labels in the list by a part of their text. Blocked widgets are left out, since
    // they lie behind the dialog.
    const auto cells = [&](std::string_view part) {
        std::vector<ui::WidgetRecord> found;
        for (const ui::WidgetRecord& widget : app.window().widgets())
            if (widget.role == Role::Label && !widget.blocked && widget.label.contains(part))
                found.push_back(widget);
        return found;
    };
    const std::string counts = text::forward_connections_label(0, 0);
    // All four rows, the failed one too, show zero counts, on two lines.
    for (std::size_t row = 0; row < 4; ++row) EXPECT_EQ(lines(app.get({counts, row})), 2) << row;
    EXPECT_EQ(lines(app.get(text::FORWARD_EXPOSED_MARK.str())), 1);
    // With an empty address, what remains is the wording for an address on the server. Just one
    // forward is remote, so one cell has it.
    const std::string on_server = text::listen_address_text("", true);
    ASSERT_EQ(cells(on_server).size(), 1U);
    EXPECT_EQ(lines(cells(on_server)[0]), 2) << "the address, and where it is";
    // "localhost" may also listen on IPv6, which adds a second line to the cell. On a host without
    // IPv6 nothing matches and the loop checks nothing.
    for (const ui::WidgetRecord& local : cells("\n[::1]:")) EXPECT_EQ(lines(local), 2) << local.label;
    // The definition keeps port 0 as it was asked for, not the port that the system gave. It may
    // wrap once.
    for (const std::string_view definition : {"L localhost:0 -> localhost:9", "R localhost:0 -> localhost:9"})
        EXPECT_LE(lines(app.get(std::string(definition))), 2) << definition;
    // The failure's error stands whole in the list, under its forward or in a column of its own.
    const std::string failed = "L 127.0.0.1:" + taken + " -> localhost:9";
    // Both the failed forward's definition and its error name the taken port. With the definition
    // removed, the error alone must remain.
    std::vector<ui::WidgetRecord> failure = cells(taken);
    std::erase(failure, app.get(failed));
    ASSERT_EQ(failure.size(), 1U) << app.describe_window();
    EXPECT_EQ(failure[0].description, "") << "the error is cut";
    // Either place is right, as the layout depends on the width: below the definition, or to the
    // right of the state.
    EXPECT_TRUE(failure[0].rect.top >= app.get(failed).rect.bottom ||
                failure[0].rect.left >= app.get(text::FORWARD_FAILED.str()).rect.right)
        << "under its forward or in its own column";
}

TEST_P(SmallWindow, TellsHowManyTabsAreHiddenAndShowsTheNextOne) {
    app.resize(SMALL_WINDOW);
    // The window starts with one tab, so seven clicks make eight.
    for (int tab = 1; tab < 8; ++tab) app.click(text::NEW_TAB_TOOLTIP.str());
    const auto tabs = [&] { return app.labels(Role::Tab).size(); };
    ASSERT_LT(tabs(), 8U);
    // `labels` lists the tabs that are drawn, while the window's state holds all of them. With 3
    // drawn, 5 are hidden.
    const std::size_t hidden = 8 - tabs();
    const std::string before = text::hidden_tabs_before_mark(hidden);
    EXPECT_EQ(described(text::hidden_tabs_before_text(hidden)).label, before);
    EXPECT_FALSE(app.find(text::hidden_tabs_after_mark(1)));

    // The last tab is active; the mark brings the one before the first shown into view.
    const TabId first_shown = app.window_state().tabs.at(hidden);
    app.click(before);
    EXPECT_EQ(app.window_state().active_tab, app.window_state().tabs.at(hidden - 1));
    EXPECT_TRUE(app.find(text::hidden_tabs_after_mark(1)));
    EXPECT_NE(app.window_state().active_tab, first_shown);
}

// Someone who clicks a mark quickly may click once more than needed. That click must not reach
// whatever takes the mark's place.
TEST_P(SmallWindow, AClickOnTheSpotOfAHiddenTabsMarkThatWentDoesNothing) {
    app.resize(SMALL_WINDOW);
    for (int tab = 1; tab < 8; ++tab) app.click(text::NEW_TAB_TOOLTIP.str());
    const std::size_t tabs = app.window_state().tabs.size();
    // Each side in turn: clicked on one spot until nothing is hidden there, and once more.
    for (const bool before : {true, false}) {
        // The mark's text holds the number of hidden tabs, so every possible number is tried: with
        // 8 tabs and 3 drawn, 1 to 5. Gives nothing once no tab is hidden on that side.
        const auto mark = [&] {
            const std::size_t shown_tabs = app.labels(Role::Tab).size();
            for (std::size_t count = 1; count <= tabs - shown_tabs; ++count) {
                const std::string shown =
                    before ? text::hidden_tabs_before_mark(count) : text::hidden_tabs_after_mark(count);
                if (const auto found = app.find({shown, Role::Button})) return found;
            }
            return std::optional<ui::WidgetRecord>{};
        };
        const std::optional<ui::WidgetRecord> first = mark();
        ASSERT_TRUE(first) << before << "\n" << app.describe_window();
        const ui::Point spot = first->rect.center();
        // Limited to the number of tabs, so that a mark which never goes away fails the check
        // below instead of looping for ever.
        for (std::size_t click = 0; click < tabs && mark(); ++click) {
            EXPECT_EQ(mark()->rect.center(), spot) << "the mark moved";
            app.click_at(spot);
        }
        ASSERT_FALSE(mark());
        // Read after the last click that was meant to change it, so that just the extra click is
        // judged.
        const TabId active = *app.window_state().active_tab;
        app.click_at(spot);
        EXPECT_EQ(app.window_state().tabs.size(), tabs) << "a tab was closed or opened";
        EXPECT_EQ(*app.window_state().active_tab, active) << "another tab was chosen";
    }
}

TEST_P(SmallWindow, ScrollsTheConnectionsPageAsAWhole) {
    // Without profiles, the form to connect without one is open.
    for (const float height : {300.0F, 220.0F}) {
        // Even lower than the small window, so that the page cannot fit and has to scroll.
        app.resize({SMALL_WINDOW.width, height});
        app.settle();
        app.click(text::PROFILE_NEW.str());
        ASSERT_TRUE(app.window_state().dialog) << height;
        // The dialog would hold back the click on the page behind it.
        app.press(ui::Key::Escape);
        // The driver scrolls the page until it can reach the button.
        app.click({text::CONNECT.str(), Role::Button});
    }
}

// The empty first argument leaves the suite's name without a prefix, and the function below ends
// each test's name with its language.
INSTANTIATE_TEST_SUITE_P(, SmallWindow, ::testing::Values(config::Language::EnUs, config::Language::Ja),
                         [](const auto& info) {
                             return info.param == config::Language::Ja ? "Japanese" : "English";
                         });

}  // namespace
}  // namespace brisvane::app
