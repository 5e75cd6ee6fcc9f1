#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace brisvane::testing {

/// A blocking TCP connection. It needs no event loop, so a test may use the rig from inside a task too.
class LoopbackSocket {
public:
    explicit LoopbackSocket(std::uint16_t port);
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;
    ~LoopbackSocket();

    /// Both give the number of bytes moved, which is 0 once the connection is lost.
    std::size_t send_some(std::string_view bytes) const;
    std::size_t receive_some(std::span<char> buffer) const;

    void finish_sending() const;

private:
    std::intptr_t handle_;
};

}  // namespace brisvane::testing
