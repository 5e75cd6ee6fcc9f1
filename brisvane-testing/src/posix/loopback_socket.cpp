#include "loopback_socket.hpp"

#include <cerrno>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "give_up.hpp"

namespace brisvane::testing {

LoopbackSocket::LoopbackSocket(std::uint16_t port) : handle_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    const sockaddr_in address{
        .sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    if (connect(static_cast<int>(handle_), reinterpret_cast<const sockaddr*>(&address), sizeof address) !=
        0) {
        close(static_cast<int>(handle_));
        give_up("cannot reach the test rig");
    }
}

LoopbackSocket::~LoopbackSocket() {
    close(static_cast<int>(handle_));
}

std::size_t LoopbackSocket::send_some(std::string_view bytes) const {
    const auto count =
        TEMP_FAILURE_RETRY(send(static_cast<int>(handle_), bytes.data(), bytes.size(), MSG_NOSIGNAL));
    return count < 0 ? 0 : count;
}

std::size_t LoopbackSocket::receive_some(std::span<char> buffer) const {
    const auto count = TEMP_FAILURE_RETRY(recv(static_cast<int>(handle_), buffer.data(), buffer.size(), 0));
    return count < 0 ? 0 : count;
}

void LoopbackSocket::finish_sending() const {
    shutdown(static_cast<int>(handle_), SHUT_WR);
}

}  // namespace brisvane::testing
