#include "brisvane/platform/agent_pipe.hpp"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "brisvane/platform/environment.hpp"
#include "system.hpp"

namespace brisvane::platform {

struct AgentPipe::System {
    int socket;
};

std::optional<Path> agent_address() {
    const auto address = environment_variable("SSH_AUTH_SOCK");
    if (!address) return std::nullopt;
    return path_from_utf8(*address);
}

IoResult<std::shared_ptr<AgentPipe>> AgentPipe::open(const Path& address) {
    sockaddr_un name{.sun_family = AF_UNIX};
    if (address.native().size() >= sizeof name.sun_path) return fail(IoError::from_os(ENAMETOOLONG));
    address.native().copy(name.sun_path, sizeof name.sun_path);

    // Connecting does not block, so an agent that accepts nobody is an error and not an endless wait.
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket == -1) return last_error();
    auto pipe = std::make_shared<AgentPipe>(std::make_unique<System>(socket));
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&name), sizeof name) == -1) return last_error();
    if (::fcntl(socket, F_SETFL, 0) == -1) return last_error();
    return pipe;
}

AgentPipe::AgentPipe(std::unique_ptr<System> system) : system_(std::move(system)) {}

AgentPipe::~AgentPipe() {
    ::close(system_->socket);
}

IoResult<std::size_t> AgentPipe::read_some(MutableByteView buffer) {
    return BRISVANE_TRY(
        system_call([&] { return ::recv(system_->socket, buffer.data(), buffer.size(), 0); }));
}

IoResult<std::size_t> AgentPipe::write_some(ByteView data) {
    return BRISVANE_TRY(
        system_call([&] { return ::send(system_->socket, data.data(), data.size(), MSG_NOSIGNAL); }));
}

void AgentPipe::interrupt() {
    ::shutdown(system_->socket, SHUT_RDWR);
}

}  // namespace brisvane::platform
