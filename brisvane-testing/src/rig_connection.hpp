#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "loopback_socket.hpp"

namespace brisvane::testing {

/// A connection to the service of tests/rig/control.py, which describes the messages.
class RigConnection {
public:
    RigConnection();

    /// Returns when the rig has ended the connection's peer.
    ~RigConnection();

    /// Sends a request and gives its results; an error ends the test as failed.
    std::vector<std::string> call(const std::vector<std::string>& request);

private:
    void send(std::string_view bytes) const;
    std::string receive(std::size_t size) const;
    std::size_t receive_number() const;

    LoopbackSocket socket_;
    std::mutex mutex_;
};

}  // namespace brisvane::testing
