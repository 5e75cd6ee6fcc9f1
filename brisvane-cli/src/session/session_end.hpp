#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "brisvane/ssh/error.hpp"
#include "command.hpp"

namespace brisvane::cli {

/// How a session with a server ended.
struct SessionEnd {
    /// The remote shell finished; with 0 if it gave no status.
    struct Exited {
        std::uint32_t status;
    };
    struct KilledBySignal {
        std::string signal;
    };
    /// The Telnet server closed the connection.
    struct ServerClosed {};
    /// The user typed "~.".
    struct UserDisconnect {};
    struct ConnectionEnded {
        ssh::DisconnectReason reason;
    };
    /// Something else went wrong, here or in setting the session up.
    struct Failed {
        std::string message;
    };

    template <class Case>
    [[nodiscard]] bool is() const {
        return std::holds_alternative<Case>(value);
    }

    std::variant<Exited, KilledBySignal, ServerClosed, UserDisconnect, ConnectionEnded, Failed> value;
};

/// The line that tells of a connection that ended: once, also where the reason's own words say that it ended.
std::string connection_ended_line(std::string_view host, const ssh::DisconnectReason& reason);

/// Tells the user of the end, if there is something to tell, and gives the command's exit status.
ExitStatus report_session_end(std::string_view host, const SessionEnd& end);

}  // namespace brisvane::cli
