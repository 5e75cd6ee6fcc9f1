#pragma once

#include <memory>
#include <variant>

#include "brisvane/session/event.hpp"
#include "brisvane/ssh/connection.hpp"

namespace brisvane::session {

/// The remote end of a terminal: an SSH shell or a Telnet stream. Sending never waits, so the session goes
/// on reading however much it has to write and whether or not the server takes it.
class Transport {
public:
    virtual ~Transport() = default;

    /// The next output, valid until the next call; after all of it, why there is no more. When cancelled, it
    /// has taken nothing.
    virtual Task<Result<ByteView, SessionEnd>> receive() = 0;

    /// A failure shows itself in `receive`.
    virtual void send(Bytes input) = 0;
    /// Whether some input is still waiting to be sent.
    [[nodiscard]] virtual bool is_backed_up() const = 0;
    virtual void send_break() = 0;
    virtual void resize(term::GridSize size) = 0;
};

Task<Result<std::unique_ptr<Transport>, SessionEnd>> open_shell(ssh::SshConnection connection,
                                                                std::string terminal_type,
                                                                term::GridSize size);

/// `gateway` is the connection of which the stream is a channel, if it is one.
std::unique_ptr<Transport> open_telnet(std::unique_ptr<ByteStream> stream,
                                       std::optional<ssh::SshConnection> gateway,
                                       std::string_view terminal_type, term::GridSize size);

}  // namespace brisvane::session
