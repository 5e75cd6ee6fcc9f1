#pragma once

// The system's requests that the program end.

#include <cstdint>
#include <functional>
#include <memory>

#include "brisvane/base/io_error.hpp"

namespace brisvane::platform {

enum class EndRequest : std::uint8_t {
    /// Ctrl+C at the console that the program was started from (SIGINT): the user's own request, which the
    /// program may ask about.
    Interrupt,
    /// A logout or a shutdown, the console closed, SIGTERM or SIGHUP. The system ends the program a few
    /// seconds
    /// later, so it keeps what it must and ends at once, asking nothing.
    End,
};

/// While it exists, the system's requests to end go to a function, on a thread of the system's or of its own.
/// One exists at a time.
class EndRequests {
public:
    static IoResult<std::unique_ptr<EndRequests>> listen(std::function<void(EndRequest)> on_request);

    EndRequests(const EndRequests&) = delete;
    EndRequests& operator=(const EndRequests&) = delete;
    /// Tells the system that the program has kept what it must. On Windows an `End` lets the program run only
    /// until then. Requests that come afterwards end the program as the system does by default.
    ~EndRequests();

private:
    struct Listener;

    explicit EndRequests(std::unique_ptr<Listener> listener);

    std::unique_ptr<Listener> listener_;
};

}  // namespace brisvane::platform
