#pragma once

// A transport that needs no key exchange, for the fuzzers of what a server says once one is done. It takes
// the place of the libssh engine under `Transport`, so everything above it runs as it does with a real
// server: what the server says reaches the client unencrypted, and what the client sends is kept in order
// with it, for checks that see both sides.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "brisvane/base/async/task.hpp"
#include "brisvane/base/async/wait_list.hpp"
#include "connection/transport.hpp"

namespace brisvane::ssh::stand_in {

/// One message on the wire, in the order in which the client took or sent it.
struct Event {
    bool from_server;
    std::uint8_t type;
    Bytes body;
};

/// A server's end of one connection. Only one lives at a time.
class Server {
public:
    Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;
    ~Server();

    /// The client's transport, as it is once the first key exchange is done: with Ed25519 host key
    /// `host_key_blob()`, after a post-quantum key exchange.
    std::unique_ptr<Transport> client_transport();
    [[nodiscard]] static Bytes host_key_blob();

    /// Queues a message for the client. A key exchange begins with `KeyExchangeInit` and ends with `NewKeys`,
    /// whose first byte picks the outcome; meanwhile any other message breaks the connection. A body is cut
    /// to what one packet holds.
    void say(std::uint8_t type, ByteView body);
    /// Ends what the server says.
    void hang_up();
    /// While the server does not read, the client's writes wait.
    void set_reading(bool reading);

    /// Lets the client's tasks run until the client waits, for the server after it took all that was said,
    /// or as `waits_for_user` tells, or has ended the connection.
    Task<> settle(const std::function<bool()>& waits_for_user = {});

    /// What happened since the last call.
    std::vector<Event> take_events();

    struct Link;

private:
    std::shared_ptr<Link> link_;
};

/// Whether a text from the server has been made safe to show: valid UTF-8, without controls or marks that
/// turn the text around, on one line unless `lines`.
[[nodiscard]] bool is_safe_to_show(std::string_view text, bool lines);

}  // namespace brisvane::ssh::stand_in
