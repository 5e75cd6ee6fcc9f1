#include "rig_connection.hpp"

#include <array>
#include <cstdlib>

#include "give_up.hpp"

namespace brisvane::testing {
namespace {

constexpr int NUMBER_BYTES = 4;

std::string rig_variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) give_up("this test needs the rig: run its program through tests/rig/launch");
    return value;
}

void append_number(std::string& message, std::size_t number) {
    for (int byte = NUMBER_BYTES - 1; byte >= 0; --byte) message += static_cast<char>(number >> (8 * byte));
}

}  // namespace

RigConnection::RigConnection()
    : socket_(static_cast<std::uint16_t>(std::stoi(rig_variable("BRISVANE_RIG_PORT")))) {
    send(rig_variable("BRISVANE_RIG_TOKEN"));
}

RigConnection::~RigConnection() {
    socket_.finish_sending();
    std::array<char, 1> nothing{};
    socket_.receive_some(nothing);
}

std::vector<std::string> RigConnection::call(const std::vector<std::string>& request) {
    std::string message;
    append_number(message, request.size());
    for (const auto& field : request) {
        append_number(message, field.size());
        message += field;
    }

    const std::scoped_lock lock(mutex_);
    send(message);
    std::vector<std::string> reply(receive_number());
    for (auto& field : reply) field = receive(receive_number());
    if (reply.at(0) != "ok") give_up("the rig could not " + request.at(0) + ": " + reply.at(1));
    reply.erase(reply.begin());
    return reply;
}

void RigConnection::send(std::string_view bytes) const {
    while (!bytes.empty()) {
        const auto count = socket_.send_some(bytes);
        if (count == 0) give_up("the rig has gone");
        bytes.remove_prefix(count);
    }
}

std::string RigConnection::receive(std::size_t size) const {
    std::string bytes(size, '\0');
    for (std::span<char> rest = bytes; !rest.empty();) {
        const auto count = socket_.receive_some(rest);
        if (count == 0) give_up("the rig has gone");
        rest = rest.subspan(count);
    }
    return bytes;
}

std::size_t RigConnection::receive_number() const {
    std::size_t number = 0;
    for (const char byte : receive(NUMBER_BYTES)) number = number << 8 | static_cast<unsigned char>(byte);
    return number;
}

}  // namespace brisvane::testing
