// The session driver's side of session_bench.py:
//
//     brisvane-bench-session PORT USER KEY KNOWN_HOSTS COUNT
//
// It opens COUNT sessions, says "ready", and runs until all have ended.

#include "brisvane/session/session.hpp"

#include <cstdio>

#include "brisvane/base/async/runtime.hpp"
#include "brisvane/base/text.hpp"

namespace brisvane::session {
namespace {

// Starts sessions one at a time against a server on the loopback address, each connected before
// the next begins, then announces itself and waits for each to end. wait_for serves both phases:
// it takes events from a session, drops those of other kinds, and ends the program if the events
// run out first.
template <class Event>
Task<> wait_for(SessionHandle& session) {
    while (const auto event = co_await session.events.receive()) {
        if (std::holds_alternative<Event>(*event)) co_return;
    }
    fatal("a session ended early");
}

void run(const std::vector<std::string>& arguments) {
    const SshConnector connector{{.host = "127.0.0.1",
                                  .port = parse_integer<std::uint16_t>(arguments.at(0)).value(),
                                  .user = arguments.at(1),
                                  .key_files = {arguments.at(2)},
                                  .auth_methods = {ssh::AuthMethod::PublicKey},
                                  .keepalive_interval = std::chrono::hours(1)},
                                 {arguments.at(3)}};
    const auto runtime = Runtime::start({.strands = 4}).value();
    Sessions sessions(*runtime);
    // The handles are declared last, so they are destroyed before the sessions and the runtime.
    std::vector<SessionHandle> handles(parse_integer<std::size_t>(arguments.at(4)).value());
    for (SessionHandle& handle : handles) {
        handle = sessions.start_session({connector}, [] {});
        runtime->block_on(wait_for<event::Connected>(handle));
    }
    std::puts("ready");
    // A piped stdout is buffered in full, so without the flush the reader would not see the word
    // until exit.
    std::fflush(stdout);
    for (SessionHandle& handle : handles) runtime->block_on(wait_for<event::Ended>(handle));
}

}  // namespace
}  // namespace brisvane::session

int main(int argc, char** argv) {
    brisvane::session::run({argv + 1, argv + argc});
}
