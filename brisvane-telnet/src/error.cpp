/*
 * Turns a connection error into one line of text. The kind of error picks the handler, and the two
 * kinds that carry an I/O cause end in that cause's own description, so a lost connection reads
 * "connection lost: " followed by the reason.
 */
#include "brisvane/telnet/error.hpp"

#include <fmt/format.h>

#include "brisvane/base/address.hpp"
#include "brisvane/base/match.hpp"

namespace brisvane::telnet {

std::string describe(const TelnetError& error) {
    return match(
        error.kind,
        [](const TelnetError::Connect& connect) {
            return fmt::format("cannot connect to {}: {}", format_host_port(connect.host, connect.port),
                               describe(connect.cause));
        },
        [](const TelnetError::Timeout& timeout) {
            return fmt::format("timed out connecting to {}", format_host_port(timeout.host, timeout.port));
        },
        [](const TelnetError::Lost& lost) {
            return fmt::format("connection lost: {}", describe(lost.cause));
        },
        [](TelnetError::TooManyNegotiations) {
            return std::string("the server sent too many negotiation requests; disconnected");
        });
}

}  // namespace brisvane::telnet
