#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "brisvane/ui/widgets.hpp"
#include "launcher/editor_parts.hpp"
#include "settings/ordered_list.hpp"
#include "test_app.hpp"
#include "text/transfers.hpp"
#include "tools/forwards_window.hpp"
#include "tools/known_hosts_manager.hpp"

namespace brisvane::app {
namespace {

using ui::Point;
using ui::testing::Driver;

/// A list whose rows each carry a button that takes its row away.
struct ListWithButtons {
    std::shared_ptr<Driver> driver;
    std::string button;
    /// How many rows there are.
    std::function<std::size_t()> rows;
    /// Carries out a removal that the button asked for, where it asks first.
    std::function<void()> confirm = [] {};
};

std::string key_line(int number) {
    return fmt::format(
        "host{}.example ssh-ed25519 "
        "AAAAC3NzaC1lZDI1NTE5AAAAIAABAgMEBQYHCAkKCwwNDg8QERITFBUWFxgZGhscHR4f\n",
        number);
}

ListWithButtons forwards_list() {
    auto shown = std::make_shared<std::vector<ssh::ForwardStatus>>();
    for (std::uint16_t port = 18080; port < 18085; ++port) {
        const std::string number = std::to_string(port);
        shown->push_back({.id = port,
                          .spec = {.bind_port = port, .target_host = "db", .target_port = 5432},
                          .live = {.listen_addresses = {{"127.0.0.1:" + number}, {"[::1]:" + number}}}});
    }
    auto window = std::make_shared<ForwardsWindow>();
    // As the session does, a moment later.
    auto screen = [shown, window](ui::Ui& ui) {
        const auto action = window->show(ui, *shown);
        const auto* stop = action ? std::get_if<session::command::RemoveForward>(&*action) : nullptr;
        if (stop) std::erase_if(*shown, [&](const auto& forward) { return forward.id == stop->forward_id; });
    };
    return {std::make_shared<Driver>(screen), "Stop", [shown] { return shown->size(); }};
}

ListWithButtons known_hosts(const TestHome& home) {
    std::string lines;
    for (int number = 0; number < 12; ++number) lines += key_line(number);
    const Path own = home / "known_hosts";
    testing::write_file(own, lines);
    auto manager = std::make_shared<KnownHostsManager>(ssh::KnownHostsFiles{.own = own});
    auto driver = std::make_shared<Driver>([manager](ui::Ui& ui) { manager->show(ui); });
    Driver* used = driver.get();
    return {driver, "Delete",
            [own] { return static_cast<std::size_t>(std::ranges::count(testing::read_file(own), '\n')); },
            [used] {
                if (!used->shows("Delete this host key?")) return;
                // From the keyboard, so that the pointer stays where it is.
                used->press(ui::Key::Tab);
                used->press(ui::Key::Enter);
            }};
}

ListWithButtons key_files(ScriptedFileDialogs& dialogs) {
    auto files = std::make_shared<std::vector<Path>>();
    for (const char* name : {"/keys/a", "/keys/b", "/keys/c", "/keys/d"}) files->emplace_back(name);
    auto screen = [files, &dialogs](ui::Ui& ui) { key_files_list(ui, *files, "none", dialogs); };
    return {std::make_shared<Driver>(screen), "Remove", [files] { return files->size(); }};
}

ListWithButtons fallback_fonts() {
    auto names = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"A", "B", "C", "D"});
    auto screen = [names](ui::Ui& ui) {
        ordered_list(
            ui, *names, {.removable = true}, [](const std::string& name) -> std::string_view { return name; },
            [&](const std::string& name) { label(ui, name); });
    };
    return {std::make_shared<Driver>(screen), "Remove", [names] { return names->size(); }};
}

ListWithButtons profile_forwards(const TestHome& home) {
    auto app = std::make_shared<TestApp>(home);
    app->click("New...");
    for (int forward = 0; forward < 4; ++forward) app->click("Add forward");
    app->hover({"Remove", ui::Role::Button});
    return {app, "Remove",
            [app = app.get()] { return std::ranges::count(app->labels(ui::Role::Button), "Remove"); }};
}

/// The notices of finished uploads, each with its close mark.
ListWithButtons transfer_notices(const TestHome& home) {
    auto server = std::make_shared<testing::SshServer>();
    home.trust(*server);
    auto app = std::make_shared<TestApp>(home, destination_of(*server));
    app->wait_for_output("$");
    const auto notices = [app = app.get()] {
        return std::ranges::count(app->labels(ui::Role::Button), text::CLOSE_NOTICE.str());
    };
    for (const char* name : {"a", "b", "c", "d"}) {
        testing::write_file(home / name, name);
        const auto before = notices();
        app->drop_files({home / name});
        EXPECT_TRUE(app->wait_until([&] { return notices() == before + 1 && !app->shows("Copying"); }));
    }
    return {app, text::CLOSE_NOTICE.str(), [server, notices] { return static_cast<std::size_t>(notices()); }};
}

// A click goes only to the button that the user aimed at: when its row leaves, the next row's button that
// comes up under the pointer takes neither the rest of a double click nor a click before the pointer
// moves. The rows keep the room of the list's scrollbar as it comes and goes.
TEST(RowButtons, TakeOnlyTheClicksAimedAtThem) {
    const TestHome home;
    ScriptedFileDialogs dialogs;
    std::vector<std::pair<const char*, std::function<ListWithButtons()>>> lists{
        {"port forwards", forwards_list},
        {"known hosts", [&] { return known_hosts(home); }},
        {"key files", [&] { return key_files(dialogs); }},
        {"fallback fonts", fallback_fonts},
        {"forwards of a profile", [&] { return profile_forwards(home); }},
        {"transfer notices", [&] { return transfer_notices(home); }},
    };
    for (const auto& [name, make] : lists) {
        SCOPED_TRACE(name);
        ListWithButtons list = make();
        Driver& driver = *list.driver;
        const std::size_t rows = list.rows();
        ASSERT_GE(rows, 4U);
        const ui::Rect first = driver.get({list.button, ui::Role::Button}).rect;
        const Point aim = first.center();

        const auto click = [&] {
            driver.press_button();
            driver.release_button();
            list.confirm();
        };
        // A double click whose second half comes a pixel further.
        driver.move_pointer(aim);
        driver.press_button(ui::PointerButton::Primary, ui::PLAIN, 1);
        driver.release_button(ui::PointerButton::Primary, ui::PLAIN, 1);
        driver.move_pointer(aim + Point{1, 0});
        driver.press_button(ui::PointerButton::Primary, ui::PLAIN, 2);
        driver.release_button(ui::PointerButton::Primary, ui::PLAIN, 2);
        list.confirm();
        EXPECT_EQ(list.rows(), rows - 1);

        // Once the pointer moves, the button that is there now takes the click.
        driver.move_pointer(aim);
        click();
        EXPECT_EQ(list.rows(), rows - 2);
        // The next one comes up under a pointer that stays where it is.
        click();
        EXPECT_EQ(list.rows(), rows - 2);
        driver.move_pointer(aim + Point{1, 0});
        click();
        EXPECT_EQ(list.rows(), rows - 3);
        const ui::Rect last = driver.get({list.button, ui::Role::Button}).rect;
        EXPECT_EQ(std::pair(last.left, last.right), std::pair(first.left, first.right));
    }
}

// A search that leaves too few entries for the scrollbar moves no entry's button or line number.
TEST(RowButtons, StayWhereTheyAreWhenTheScrollbarGoes) {
    const TestHome home;
    ListWithButtons list = known_hosts(home);
    Driver& driver = *list.driver;
    const auto places = [&](std::size_t row) {
        const ui::Rect delete_button = driver.get({"Delete", ui::Role::Button, row}).rect;
        const ui::Rect line = driver.get("line 2").rect;
        return std::tuple(delete_button.left, delete_button.right, line.left, line.right);
    };
    // The list scrolls.
    ASSERT_FALSE(driver.find({"Delete", ui::Role::Button, 11}));
    const auto scrolled = places(1);
    driver.fill("Search", "host1.");
    ASSERT_FALSE(driver.find({"Delete", ui::Role::Button, 1}));
    EXPECT_EQ(places(0), scrolled);
}

}  // namespace
}  // namespace brisvane::app
