#include "session/session_end.hpp"

#include <algorithm>
#include <limits>

#include <fmt/core.h>

#include "brisvane/base/match.hpp"
#include "messages.hpp"

namespace brisvane::cli {

std::string connection_ended_line(std::string_view host, const ssh::DisconnectReason& given) {
    using R = ssh::DisconnectReason;
    const ssh::DisconnectReason& reason = ssh::underlying_reason(given);
    if (const auto* lost = std::get_if<R::ConnectionLost>(&reason.value))
        return fmt::format("Connection to {} lost: {}", host, describe(lost->cause));
    if (const auto* closed = std::get_if<R::ClosedByServer>(&reason.value)) {
        if (closed->message.empty()) return fmt::format("Connection to {} closed by the server.", host);
        return fmt::format("Connection to {} closed by the server: {}", host, closed->message);
    }
    if (ssh::says_connection_ended(reason))
        return fmt::format("Connection to {}: {}", host, describe(reason));
    return fmt::format("Connection to {} closed: {}", host, describe(reason));
}

ExitStatus report_session_end(std::string_view host, const SessionEnd& end) {
    const auto closed = [host](ExitStatus status) {
        print_error_line(fmt::format("Connection to {} closed.", host));
        return status;
    };
    const auto failed = [](std::string_view message) {
        print_message(message);
        return STATUS_NO_CONNECTION;
    };
    return match(
        end.value,
        [](SessionEnd::Exited shell) {
            return static_cast<ExitStatus>(
                std::min<std::uint32_t>(shell.status, std::numeric_limits<ExitStatus>::max()));
        },
        [&](const SessionEnd::KilledBySignal& shell) {
            return failed("the remote shell was killed by signal " + shell.signal);
        },
        [&](SessionEnd::ServerClosed) { return closed(STATUS_SUCCESS); },
        [&](SessionEnd::UserDisconnect) { return closed(STATUS_NO_CONNECTION); },
        [&](const SessionEnd::ConnectionEnded& connection) {
            print_error_line(connection_ended_line(host, connection.reason));
            return STATUS_NO_CONNECTION;
        },
        [&](const SessionEnd::Failed& failure) { return failed(failure.message); });
}

}  // namespace brisvane::cli
