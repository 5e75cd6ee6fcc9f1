#include "loopback_socket.hpp"

#include <winsock2.h>

#include "give_up.hpp"

namespace brisvane::testing {

LoopbackSocket::LoopbackSocket(std::uint16_t port) {
    WSADATA library;
    WSAStartup(MAKEWORD(2, 2), &library);
    handle_ = WSASocketW(AF_INET, SOCK_STREAM, 0, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port)};
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(handle_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        closesocket(handle_);
        give_up("cannot reach the test rig");
    }
}

LoopbackSocket::~LoopbackSocket() {
    closesocket(handle_);
    WSACleanup();
}

std::size_t LoopbackSocket::send_some(std::string_view bytes) const {
    const int count = send(handle_, bytes.data(), static_cast<int>(bytes.size()), 0);
    return count < 0 ? 0 : count;
}

std::size_t LoopbackSocket::receive_some(std::span<char> buffer) const {
    const int count = recv(handle_, buffer.data(), static_cast<int>(buffer.size()), 0);
    return count < 0 ? 0 : count;
}

void LoopbackSocket::finish_sending() const {
    shutdown(handle_, SD_SEND);
}

}  // namespace brisvane::testing
