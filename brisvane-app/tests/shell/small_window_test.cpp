// The default window of 80 x 24 cells, and windows shorter still: everything in it can be reached.

#include <gtest/gtest.h>

#include "shell/tab.hpp"
#include "test_app.hpp"
#include "text/forwards.hpp"
#include "text/launcher.hpp"
#include "text/menus.hpp"
#include "text/shell.hpp"

namespace brisvane::app {
namespace {

using ui::Role;

constexpr ui::Size SMALL_WINDOW{658, 454};

class SmallWindow : public ::testing::TestWithParam<config::Language> {
protected:
    /// A home whose settings choose the language.
    struct Home : TestHome {
        explicit Home(config::Language language) {
            config::AppConfig settings;
            settings.language = language;
            write(settings);
        }
    };

    /// The widget whose tooltip begins with `text`.
    ui::WidgetRecord described(std::string_view text) {
        for (const ui::WidgetRecord& widget : app.window().widgets())
            if (widget.description.starts_with(text)) return widget;
        ADD_FAILURE() << "nothing tells " << text << "\n" << app.describe_window();
        return {};
    }

    Home home{GetParam()};
    TestApp app{home};
};

TEST_P(SmallWindow, KeepsTheMarksToTheMenuBarsLine) {
    const testing::SshServer server;
    home.trust(server);
    app.open_tab(destination_of(server));
    app.wait_for_output("$");
    auto& screen = std::get<SessionTab>(app.active_tab().content).screen;
    screen.connection->details->key_exchange = "curve25519-sha256";
    screen.log_path = home / "session.log";
    screen.recording_path = home / "session.rec";

    for (const ui::Size size : {ui::Size{1200, 600}, SMALL_WINDOW}) {
        app.resize(size);
        app.settle();
        const ui::Rect menu = app.get({text::HELP_MENU.str(), Role::MenuTitle}).rect;
        for (const std::string_view tooltip :
             {text::NOT_POST_QUANTUM_WARNING.view(), text::LOG_MARK_TOOLTIP.view(),
              text::RECORDING_MARK_TOOLTIP.view()}) {
            const ui::WidgetRecord mark = described(tooltip);
            EXPECT_GT(mark.rect.left, menu.right) << tooltip;
            EXPECT_LE(mark.rect.right, size.width) << tooltip;
            EXPECT_NEAR(mark.rect.center().y, menu.center().y, 1) << tooltip;
        }
        EXPECT_EQ(app.shows(text::NOT_POST_QUANTUM_MARK.str()), size.width > 1000) << size.width;
    }
}

TEST_P(SmallWindow, ShowsWholeRowsOfForwards) {
    const testing::SshServer server;
    home.trust(server);
    app.resize(SMALL_WINDOW);
    app.open_tab(destination_of(server));
    app.wait_for_output("$");
    app.choose(text::CONNECTION_MENU.str(), text::MENU_PORT_FORWARDS.str());
    app.fill(text::FORWARD_TARGET_HOST.str(), "localhost");
    app.fill(text::FORWARD_TARGET_PORT.str(), "9");
    // On any free port, since other tests run beside this one.
    for (std::size_t forward = 0; forward < 3; ++forward) {
        app.click(text::FORWARD_START.str());
        ASSERT_TRUE(
            app.wait_until([&] { return app.find({text::FORWARD_STOP.str(), forward}).has_value(); }));
    }
    ASSERT_TRUE(app.wait_until([&] { return app.find({text::FORWARD_ACTIVE.str(), 2}).has_value(); }))
        << app.describe_window();
    const std::string counts = text::forward_connections_label(0, 0);
    for (std::size_t row = 0; row < 2; ++row) {
        const ui::WidgetRecord stop = app.get({text::FORWARD_STOP.str(), row});
        const ui::WidgetRecord count = app.get({counts, row});
        EXPECT_EQ(stop.visible, stop.rect) << row;
        EXPECT_EQ(count.visible, count.rect) << row;
        EXPECT_EQ(count.rect.height(), app.get({text::FORWARD_ACTIVE.str(), row}).rect.height())
            << "one line";
    }
    EXPECT_TRUE(app.find(std::string("L localhost:0 -> localhost:9")));
}

TEST_P(SmallWindow, TellsHowManyTabsAreHiddenAndShowsTheNextOne) {
    app.resize(SMALL_WINDOW);
    for (int tab = 1; tab < 8; ++tab) app.click(text::NEW_TAB_TOOLTIP.str());
    const auto tabs = [&] { return app.labels(Role::Tab).size(); };
    ASSERT_LT(tabs(), 8U);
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

TEST_P(SmallWindow, AClickOnTheSpotOfAHiddenTabsMarkThatWentDoesNothing) {
    app.resize(SMALL_WINDOW);
    for (int tab = 1; tab < 8; ++tab) app.click(text::NEW_TAB_TOOLTIP.str());
    const std::size_t tabs = app.window_state().tabs.size();
    // Each side in turn: clicked on one spot until nothing is hidden there, and once more.
    for (const bool before : {true, false}) {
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
        for (std::size_t click = 0; click < tabs && mark(); ++click) {
            EXPECT_EQ(mark()->rect.center(), spot) << "the mark moved";
            app.click_at(spot);
        }
        ASSERT_FALSE(mark());
        const TabId active = *app.window_state().active_tab;
        app.click_at(spot);
        EXPECT_EQ(app.window_state().tabs.size(), tabs) << "a tab was closed or opened";
        EXPECT_EQ(*app.window_state().active_tab, active) << "another tab was chosen";
    }
}

TEST_P(SmallWindow, ScrollsTheConnectionsPageAsAWhole) {
    // Without profiles, the form to connect without one is open.
    for (const float height : {300.0F, 220.0F}) {
        app.resize({SMALL_WINDOW.width, height});
        app.settle();
        app.click(text::PROFILE_NEW.str());
        ASSERT_TRUE(app.window_state().dialog) << height;
        app.press(ui::Key::Escape);
        // The driver scrolls the page until it can reach the button.
        app.click({text::CONNECT.str(), Role::Button});
    }
}

INSTANTIATE_TEST_SUITE_P(, SmallWindow, ::testing::Values(config::Language::EnUs, config::Language::Ja),
                         [](const auto& info) {
                             return info.param == config::Language::Ja ? "Japanese" : "English";
                         });

}  // namespace
}  // namespace brisvane::app
