/*
 * Plays small ttyrec recordings in the whole application, and tests the playback bar's controls
 * and its fading on their own. The recordings are built in memory with chosen times, written to
 * the test's folder and opened through the menu. The control and fade tests pass in their state or
 * their clock times directly, so they can expect exact values.
 */
#include <gtest/gtest.h>

#include "test_app.hpp"

namespace brisvane::app {
namespace {

using namespace std::chrono_literals;
namespace command = session::command;

// The time counts from the clock's epoch, so 0s and 3600s give two records an hour apart.
std::string record_at(std::chrono::seconds time, std::string_view output) {
    const Bytes record =
        record::encode_ttyrec_output(bytes_of(output), std::chrono::system_clock::time_point(time));
    return {record.begin(), record.end()};
}

/// The pointer rests on the bar, so that it stays however slow the machine is.
void play(TestApp& app, const Path& file, std::string_view content) {
    testing::write_file(file, content);
    app.file_dialogs.will_pick(file);
    app.choose("File(F)", "Play a recording...");
    app.hover("Position");
}

TEST(PlaybackScreen, PausesSeeksAndPlaysAgain) {
    const TestHome home;
    TestApp app(home);
    play(app, home / "demo.ttyrec", record_at(0s, "first ") + record_at(3600s, "last"));
    app.wait_for_output("first");
    EXPECT_FALSE(app.shows("damaged"));
    app.click("Pause");
    app.get("Play");
    // A click lands in the middle of the bar, which is half of the hour: 30:00.
    app.click("Position");
    app.wait_for("30:00 / 1:00:00");

    // The pause of an hour now counts as 2 seconds, and at 16x that passes in an eighth of a
    // second.
    app.click("Shorten pauses to (s)");
    app.wait_for(" / 0:02");
    app.choose("Speed", "16x");
    app.click("Play");
    app.wait_for_output("first last");
    app.get("Play again");

    app.click("Shorten pauses to (s)");
    app.wait_for("1:00:00 / 1:00:00");
    // The pauses are at full length again, so at 16x "last" is 225 seconds away and can't appear
    // before the check below.
    app.click("Play again");
    app.get("Pause");
    EXPECT_FALSE(app.terminal_text().contains("last"));
    EXPECT_EQ(app.get("Speed").value, "16x");
}

TEST(PlaybackScreen, PlaysADamagedRecordingAndSaysSoUntilDismissed) {
    const TestHome home;
    TestApp app(home);
    // A ttyrec header takes 12 bytes, so 14 bytes leave a header that announces 7 bytes of output
    // and only 2 of them.
    play(app, home / "cut.ttyrec", record_at(0s, "whole") + record_at(1s, "cut off").substr(0, 14));
    app.wait_for_output("whole");
    EXPECT_TRUE(app.shows("The recording is damaged"));
    app.click("Close notice");
    EXPECT_FALSE(app.shows("The recording is damaged"));
}

TEST(PlaybackControls, SeekOnceWhenTheHandleIsLetGo) {
    // The odd 4 ms show whether a seek to the end gives the exact length or the 1:40 on display.
    const session::PlaybackStatus status{.length = 100'004ms};
    PlaybackControls controls;
    std::vector<session::PlayTime> seeks;
    ui::testing::Driver driver([&](ui::Ui& ui) {
        for (const auto& order : controls.show(ui, status))
            seeks.push_back(std::get<command::Seek>(order).position);
    });
    const ui::Rect track = driver.get("Position").rect;
    driver.move_pointer(track.center());
    driver.press_button();
    // Past the right end the position stays at the length, and the display follows the drag before
    // any seek is sent.
    driver.move_pointer({track.right + 20, track.center().y});
    EXPECT_TRUE(driver.shows("1:40 / 1:40"));
    EXPECT_TRUE(seeks.empty());
    driver.release_button();
    EXPECT_EQ(seeks, std::vector{status.length});
}

TEST(IdleFade, HidesAfterThreeIdleSecondsUnlessInUse) {
    struct Step {
        std::chrono::milliseconds time;
        bool active;
        bool in_use;
        float opacity;
        // Zero while a fade is running or about to start, and empty when time alone will change
        // nothing.
        std::optional<ui::Clock::duration> changes_in;
    };
    // The steps share one IdleFade, so each builds on those before it. A fade takes 200 ms: from
    // 7000 ms, 100 ms later gives 0.5, and from 9000 ms, 50 ms later gives 0.25. At 10000 ms, 1 of
    // the 3 idle seconds since 9000 ms has passed, which leaves 2s.
    const Step steps[] = {
        {0ms, false, false, 1, 3s},    {2000ms, true, false, 1, 3s},     {6000ms, false, true, 1, {}},
        {7000ms, false, false, 1, 0s}, {7100ms, false, false, 0.5, 0s},  {7300ms, false, false, 0, {}},
        {9000ms, true, false, 0, 0s},  {9050ms, false, false, 0.25, 0s}, {10000ms, false, false, 1, 2s},
    };
    IdleFade fade;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.time.count());
        const auto frame = fade.update(ui::Clock::time_point(step.time), step.active, step.in_use);
        EXPECT_NEAR(frame.opacity, step.opacity, 0.001);
        EXPECT_EQ(frame.changes_in, step.changes_in);
    }
}

}  // namespace
}  // namespace brisvane::app
