/*
 * Tests playback of recordings at two levels. The clock is driven by hand with `advance`, so its
 * sums can be checked exactly and without waiting. The whole player runs on a real runtime and is
 * judged by its terminal and status, which the test polls. `recording_of` builds the recordings
 * for both in memory.
 */
#include <cmath>

#include "brisvane/base/encoding.hpp"
#include "brisvane/testing/host.hpp"
#include "playback_clock.hpp"
#include "tab.hpp"

namespace brisvane::session {
namespace {

using namespace std::chrono_literals;

// All frames share one buffer, and each stores where its bytes begin and end: "ab" and "c" become
// 0 to 2 and 2 to 3. Frames keep the order given, so list them by time.
record::TtyrecRecording recording_of(std::initializer_list<std::pair<PlayTime, std::string>> frames) {
    record::TtyrecRecording recording;
    for (const auto& [time, data] : frames) {
        const auto start = static_cast<std::uint32_t>(recording.data.size());
        append(recording.data, data);
        recording.frames.push_back({time, start, static_cast<std::uint32_t>(recording.data.size())});
    }
    return recording;
}

TEST(PlaybackClock, FollowsSpeedPauseAndAChangedLimit) {
    PlaybackClock clock(
        std::make_shared<record::TtyrecRecording>(recording_of({{0s, ""}, {1s, ""}, {61s, ""}, {62s, ""}})));
    // At double speed, 500 ms play one recorded second, so the frames at 0 s and 1 s are due. The
    // next is 60 recorded seconds away, which takes 30 s.
    clock.set_speed(2);
    clock.advance(500ms);
    EXPECT_EQ(clock.frames_due(), 2U);
    EXPECT_EQ(clock.until_next_frame(), 30s);

    clock.set_paused(true);
    clock.advance(1h);
    EXPECT_EQ(clock.until_next_frame(), std::nullopt);
    // The position is now 30 s into the gap from 1 s to 61 s. A limit of 5 s shortens that gap, so
    // the position becomes 1 + 5 = 6 s and the length 1 + 5 + 1 = 7 s, with the frame after the
    // gap still not due. A limit of zero turns shortening off again.
    clock.seek(31s);
    clock.set_idle_limit(5s);
    EXPECT_EQ(clock.frames_due(), 2U);
    EXPECT_EQ(clock.status("").position, 6s);
    EXPECT_EQ(clock.status("").length, 7s);
    clock.set_idle_limit(0s);
    EXPECT_EQ(clock.status("").length, 62s);

    // Speeds are held between 0.125 and 64, and NAN must leave a usable speed too.
    for (const auto& [asked, set] : {std::pair(100.0, 64.0), {NAN, 64.0}, {0.01, 0.125}}) {
        clock.set_speed(asked);
        EXPECT_EQ(clock.status("").speed, set);
    }
}

TEST(Playback, PlaysAndSeeksBothWaysOverSizesTitlesAndPictures) {
    const std::string png = testing::output_on_host({"convert", "-size", "16x16", "xc:red", "png:-"});
    const std::string picture = "\x1B]1337;File=inline=1:" + base64_encode(bytes_of(png)) + "\x07";
    const auto runtime = Runtime::start().value();
    const PlaybackHandle playback = start_playback(
        *runtime,
        std::make_shared<record::TtyrecRecording>(recording_of({{0s, "\x1B[8;30;100t"},
                                                                {1ms, "first"},
                                                                {1h, picture},
                                                                {2h, "\x1B]2;title\x07\x1B[2Jlast"},
                                                                {2h, "\x1B[8;10;40t"}})),
        {}, [] {});
    // The escape sequence names rows before columns, `GridSize` columns before rows.
    EXPECT_EQ(playback.initial_size, (term::GridSize{100, 30}));
    EXPECT_TRUE(testing::wait_until([&] { return screen_text(*playback.terminal).contains("first"); }));
    // Playback must stand still, or the position would move past the exact values that `seek`
    // waits for.
    playback.send(command::SetPaused{true});

    const auto seek = [&](PlayTime to, PlayTime reached) {
        playback.send(command::Seek{to});
        EXPECT_TRUE(testing::wait_until([&] { return playback.status->copy().position == reached; }));
        return playback.status->copy();
    };
    // A seek past the end stops at 2 h and applies both frames with that time, hence the title and
    // the smaller size.
    EXPECT_EQ(seek(9h, 2h), (PlaybackStatus{"title", 2h, 2h, {}, 1, true, true}));
    EXPECT_EQ(playback.terminal->lock()->size(), (term::GridSize{40, 10}));

    // Going back has to undo later frames: the title is gone, the size is the first one again, and
    // the picture from 1 h is back although "last" was drawn after clearing the screen.
    EXPECT_EQ(seek(90min, 90min).title, "");
    EXPECT_EQ(playback.terminal->lock()->size(), (term::GridSize{100, 30}));
    EXPECT_FALSE(playback.terminal->lock()->copy_screen().images.empty());
    EXPECT_FALSE(screen_text(*playback.terminal).contains("last"));
}

}  // namespace
}  // namespace brisvane::session
