// Under Wine the agent's socket is out of reach, so a named pipe leads to its TCP port.

#include "connection/agent_address.hpp"

#include <winsock2.h>

#include <atomic>
#include <thread>

#include "brisvane/base/wire.hpp"

namespace brisvane::ssh {

namespace {

/// One message with its length, or less when `read` fails.
template <class Read>
std::string read_message(Read read) {
    std::string message;
    for (std::size_t wanted = 4; message.size() < wanted;) {
        char buffer[4096];
        const int count = read(buffer, static_cast<int>(sizeof buffer));
        if (count <= 0) break;
        message.append(buffer, count);
        wanted = 4 + std::size_t{ByteReader(bytes_of(message)).u32()};
    }
    return message;
}

void relay_request(HANDLE pipe, std::uint16_t port) {
    const std::string request = read_message([&](char* buffer, int size) {
        DWORD count = 0;
        ReadFile(pipe, buffer, size, &count, nullptr);
        return static_cast<int>(count);
    });
    if (request.empty()) return;

    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port)};
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const SOCKET agent = socket(AF_INET, SOCK_STREAM, 0);
    connect(agent, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    send(agent, request.data(), static_cast<int>(request.size()), 0);
    const std::string reply =
        read_message([&](char* buffer, int size) { return recv(agent, buffer, size, 0); });
    closesocket(agent);

    DWORD count = 0;
    WriteFile(pipe, reply.data(), static_cast<DWORD>(reply.size()), &count, nullptr);
    // Disconnecting would drop what the client has not read, so this waits until it has gone.
    char ignored = 0;
    ReadFile(pipe, &ignored, 1, &count, nullptr);
}

class Bridge {
public:
    explicit Bridge(std::uint16_t port)
        : name(LR"(\\.\pipe\brisvane-test-agent-)" + std::to_wstring(port)),
          pipe_(
              CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1, 4096, 4096, 0, nullptr)),
          thread_([this, port] {
              while (!stopping_) {
                  ConnectNamedPipe(pipe_, nullptr);
                  relay_request(pipe_, port);
                  DisconnectNamedPipe(pipe_);
              }
              stopped_ = true;
          }) {}

    ~Bridge() {
        stopping_ = true;
        // A client that comes and goes ends the thread's wait.
        while (!stopped_) {
            CloseHandle(CreateFileW(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
            Sleep(2);
        }
        thread_.join();
        CloseHandle(pipe_);
    }

    const Path name;

private:
    HANDLE pipe_;
    std::atomic<bool> stopping_ = false;
    std::atomic<bool> stopped_ = false;
    std::thread thread_;
};

}  // namespace

std::shared_ptr<const Path> address_of(const testing::SshAgent& agent) {
    const auto bridge = std::make_shared<Bridge>(agent.port());
    return {bridge, &bridge->name};
}

}  // namespace brisvane::ssh
