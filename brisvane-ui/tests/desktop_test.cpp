/*
 * Tests the desktop through SDL: windows opening and closing, wake-ups from other threads, the
 * pacing of frames, and the translation of input. Most tests attach an Application to a Driver,
 * which runs the desktop until a condition holds, and then check what the application counted or
 * recorded. The last test calls the event translator directly, without a window.
 */
#include <atomic>
#include <map>
#include <thread>

#include "native/event_translator.hpp"
#include "native/sdl.hpp"
#include "screen_test.hpp"

namespace brisvane::ui {
namespace {

using namespace std::chrono_literals;

// `number` is atomic because a worker thread writes it while frames read it. `frames` is touched
// by the test's own thread alone.
class Counter final : public Application {
public:
    void frame(Ui& ui) override {
        ++frames[ui.window().id()];
        label(ui, std::to_string(number));
        // The event is taken before `may_close` is looked at, so a refused request is used up and
        // does not close the window later.
        if (ui.input().take<CloseEvent>() && may_close) ui.window().close();
    }

    std::map<WindowId, int> frames;
    std::atomic<int> number = 0;
    bool may_close = false;
};

TEST(Desktop, RunsRealWindowsUntilTheLastAgreesToClose) {
    Counter application;
    Driver driver(DesktopOptions{});
    ASSERT_TRUE(driver.desktop().open_window(1, {.size = {300, 200}}));
    ASSERT_TRUE(driver.desktop().open_window(2, {.size = {300, 200}, .position = DesktopPoint{500, 400}}));
    driver.attach(application);
    driver.use_window(2);
    EXPECT_TRUE(driver.wait_until([&] { return driver.window().is_focused(); }));
    // The second window was placed at (500, 400), so the point (-10, 20) in it is (490, 420) on
    // the desktop.
    EXPECT_TRUE(
        driver.wait_until([&] { return driver.window().to_desktop({-10, 20}) == DesktopPoint{490, 420}; }));
    driver.resize({400, 250});
    EXPECT_EQ(driver.window().capture().size, (PixelSize{400, 250}));

    driver.request_close();
    EXPECT_EQ(driver.desktop().windows().size(), 2U);
    application.may_close = true;
    driver.request_close();
    // Window 2 has closed, and the driver has gone over to window 1, which the next request
    // closes.
    EXPECT_EQ(driver.window().id(), 1U);
    driver.request_close();
    EXPECT_FALSE(driver.running());
}

TEST(Desktop, IsWokenFromAnotherThread) {
    Counter application;
    Driver driver(DesktopOptions{});
    ASSERT_TRUE(driver.desktop().open_window(1, {}));
    driver.attach(application);
    for (int number = 1; number <= 20; ++number) {
        // The number is stored before the repaint is asked for, so the frame that this causes can
        // already show it. The thread is joined at the end of each round.
        const std::jthread worker([&, repainter = driver.desktop().repainter()] {
            application.number = number;
            // If this did not wake the desktop, the step below would sit out its hour, so a lost
            // wake-up shows as a hang.
            repainter.repaint(1);
        });
        while (!driver.find(std::to_string(number))) driver.desktop().step(application, 1h);
    }
}

TEST(Desktop, DrawsNothingUnaskedAndPacesAFlood) {
    Counter application;
    Driver driver;
    ASSERT_TRUE(driver.desktop().open_window(1, {}));
    ASSERT_TRUE(driver.desktop().open_window(2, {}));
    driver.attach(application);
    // Forgets the frames drawn while attaching, so that just those drawn from here on count.
    application.frames.clear();
    const std::uint64_t shown = driver.window().frames_shown();

    const Clock::time_point start = Clock::now();
    // Declared after the driver, so it is stopped and joined before the desktop goes away.
    const std::jthread flood([repainter = driver.desktop().repainter()](const std::stop_token& stop) {
        while (!stop.stop_requested()) repainter.repaint(1);
    });
    ASSERT_TRUE(driver.wait_until([&] { return application.frames[1] >= 11; }));
    // Eleven frames have ten gaps between them, so at 16 ms a gap they take at least 160 ms
    // however often a repaint is asked for.
    EXPECT_GE(Clock::now() - start, 10 * 16ms);
    EXPECT_EQ(application.frames[2], 0);
    EXPECT_EQ(driver.window().frames_shown(), shown) << "the frames all look the same";
}

TEST(Repainter, OutlivesItsDesktop) {
    // The driver is a temporary and is gone at the end of this line, so the call below finds no
    // desktop and must not leave an event in SDL's queue.
    const Repainter repainter = Driver([](Ui&) {}).desktop().repainter();
    repainter.repaint(0);
    EXPECT_FALSE(SDL_HasEvent(SDL_EVENT_USER));
}

TEST(Desktop, GivesAClickTheModifiersHeldWhenItHappened) {
    struct Recorder final : Application {
        void frame(Ui& ui) override {
            for (const Event& event : ui.input().events()) {
                if (const auto* button = std::get_if<PointerButtonEvent>(&event))
                    clicks.push_back(button->modifiers);
            }
        }
        std::vector<Modifiers> clicks;
    } recorder;
    // Four entries are expected, since a press and its release are recorded separately.
    std::vector<Modifiers>& clicks = recorder.clicks;
    Driver driver(DesktopOptions{});
    ASSERT_TRUE(driver.desktop().open_window(1, {}));
    driver.attach(recorder);

    // Shift goes down, the button down and up, and Shift up, all queued before the program looks.
    int windows = 0;
    SDL_Window* const window = SDL_GetWindows(&windows)[0];
    const SDL_WindowID id = SDL_GetWindowID(window);
    const auto key = [&](bool down) {
        return SDL_Event{.key = {.type = down ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP,
                                 .windowID = id,
                                 .key = SDLK_LSHIFT,
                                 .mod = static_cast<SDL_Keymod>(down ? SDL_KMOD_LSHIFT : SDL_KMOD_NONE),
                                 .down = down}};
    };
    const auto button = [&](bool down) {
        return SDL_Event{.button = {.type = down ? SDL_EVENT_MOUSE_BUTTON_DOWN : SDL_EVENT_MOUSE_BUTTON_UP,
                                    .windowID = id,
                                    .button = SDL_BUTTON_LEFT,
                                    .down = down,
                                    .clicks = 1,
                                    .x = 10,
                                    .y = 10}};
    };
    // SDL_PushEvent does not change SDL's own keyboard state, so the modifiers have to come from
    // the queued key events in their order. Taking the state after the last event would give PLAIN
    // four times.
    for (SDL_Event event : {key(true), button(true), button(false), key(false), button(true), button(false)})
        ASSERT_TRUE(SDL_PushEvent(&event));
    EXPECT_TRUE(driver.wait_until([&] { return clicks.size() == 4; }));
    EXPECT_EQ(clicks, (std::vector<Modifiers>{SHIFT, SHIFT, PLAIN, PLAIN}));
}

TEST(EventTranslator, DeliversEachTextOnce) {
    const struct {
        SDL_Keycode key;
        SDL_Keymod held;
        std::string text;
        std::string_view typed;
        Modifiers modifiers;
    } cases[]{
        {SDLK_A, SDL_KMOD_LSHIFT, "A", "A", SHIFT},
        {SDLK_Q, SDL_KMOD_MODE, "@", "@", PLAIN},
        {SDLK_Q, SDL_KMOD_LCTRL | SDL_KMOD_LALT, "@", "@", PLAIN},
        {SDLK_SPACE, SDL_KMOD_LCTRL, " ", "", CTRL},
    };
    // Each case is copied, because the translator overwrites the text it is handed. `typed` views
    // a literal and so outlasts that.
    for (auto [key, held, text, typed, modifiers] : cases) {
        detail::EventTranslator translator;
        Events events;
        translator.translate({.key = {.type = SDL_EVENT_KEY_DOWN, .key = key, .mod = held, .down = true}}, 1,
                             held, events);
        translator.translate({.text = {.type = SDL_EVENT_TEXT_INPUT, .text = text.data()}}, 1, held, events);
        // A key press and the text it produces arrive as two SDL events and must come out as one
        // KeyEvent. With AltGr, or Ctrl and Alt together, the modifiers went into making the "@"
        // and are not reported; with Ctrl alone the space is dropped and the modifier stays.
        ASSERT_EQ(events.size(), 1U);
        EXPECT_EQ(std::get<KeyEvent>(events[0]).text, typed);
        EXPECT_EQ(std::get<KeyEvent>(events[0]).modifiers, modifiers);
        EXPECT_EQ(text, std::string(1, '\0')) << "SDL's copy is wiped";
    }
}

}  // namespace
}  // namespace brisvane::ui
