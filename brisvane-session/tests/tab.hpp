#pragma once

#include <deque>

#include <gtest/gtest.h>

#include "brisvane/base/async/runtime.hpp"
#include "brisvane/session/session.hpp"
#include "brisvane/testing/wait.hpp"

namespace brisvane::session {

/// All of the visible text, with wrapped lines joined.
inline std::string screen_text(SessionShared& shared) {
    const auto terminal = shared.lock();
    const term::GridSize size = terminal->size();
    terminal->start_selection(term::SelectionKind::Line, {0, 0}, term::Side::Left);
    terminal->extend_selection({size.rows - 1, 0}, term::Side::Right);
    return terminal->selected_text().value_or("");
}

/// A session as a tab uses it, without a window.
class Tab {
public:
    explicit Tab(SessionSpec spec) : handle(sessions_.start_session(std::move(spec), [] {})) {}

    /// The next event of this kind; those before it stay for later calls.
    template <class Event>
    Event next() {
        const auto is_wanted = [](const SessionEvent& event) { return std::holds_alternative<Event>(event); };
        if (!wait_until([&] { return std::ranges::any_of(unread, is_wanted); })) {
            throw std::runtime_error(std::string("no event ") + typeid(Event).name());
        }
        const auto found = std::ranges::find_if(unread, is_wanted);
        Event event = std::get<Event>(std::move(*found));
        unread.erase(found);
        return event;
    }

    template <class Question>
    Question question() {
        return std::get<Question>(next<event::Prompt>().request);
    }

    /// How the session ended, which must have been its last word.
    template <class Reason>
    Reason end() {
        EXPECT_TRUE(wait_until([&] { return handle.events.is_closed(); }));
        EXPECT_TRUE(std::holds_alternative<event::Ended>(unread.back()));
        return std::get<Reason>(next<event::Ended>().reason.value);
    }

    void type(std::string_view keys) const { handle.send(command::Input{to_bytes(keys)}); }

    [[nodiscard]] ::testing::AssertionResult shows(std::string_view text) {
        if (wait_until([&] { return screen_text(*handle.terminal).contains(text); }))
            return ::testing::AssertionSuccess();
        // A flood can leave a line of a million characters: its end is what tells.
        constexpr std::size_t SHOWN = 2000;
        const std::string screen = screen_text(*handle.terminal);
        const std::size_t skipped = screen.size() > SHOWN ? screen.size() - SHOWN : 0;
        return ::testing::AssertionFailure() << "the screen ends:\n"
                                             << std::string_view(screen).substr(skipped);
    }

    /// Takes events meanwhile, as each frame does.
    [[nodiscard]] bool wait_until(const std::function<bool()>& condition) {
        return testing::wait_until([&] {
            while (auto event = handle.events.try_receive()) unread.push_back(std::move(*event));
            return condition();
        });
    }

    /// Closes the tab and waits for the session to notice.
    void close() {
        handle = {};
        EXPECT_TRUE(sessions_.wait_until_ended(testing::PATIENCE));
    }

private:
    // Two strands, as the window has: the terminal is fed on another than the session's.
    std::unique_ptr<Runtime> runtime_ = Runtime::start({.strands = 2}).value();
    Sessions sessions_{*runtime_};

public:
    SessionHandle handle;
    std::deque<SessionEvent> unread;
};

}  // namespace brisvane::session
