#include "brisvane/testing/peers.hpp"

#include <fmt/format.h>

#include "brisvane/testing/host.hpp"
#include "rig_connection.hpp"

namespace brisvane::testing {
namespace {

std::vector<std::string> start_arguments(const SshServerOptions& options) {
    auto arguments = options.settings;
    arguments.insert(arguments.begin(), fmt::to_string(fmt::join(options.host_keys, " ")));
    return arguments;
}

}  // namespace

Peer::Peer(std::string_view kind, const std::vector<std::string>& arguments)
    : rig_(std::make_unique<RigConnection>()) {
    std::vector<std::string> request{"start", std::string(kind)};
    request.insert(request.end(), arguments.begin(), arguments.end());
    const auto reply = call(request);
    for (std::size_t name = 0; name + 1 < reply.size(); name += 2) facts_[reply[name]] = reply[name + 1];
}

Peer::Peer(Peer&&) noexcept = default;
Peer& Peer::operator=(Peer&&) noexcept = default;
Peer::~Peer() = default;

std::vector<std::string> Peer::call(const std::vector<std::string>& request) const {
    return rig_->call(request);
}

std::uint16_t Peer::port() const {
    return static_cast<std::uint16_t>(std::stoi(fact("port")));
}

std::filesystem::path Peer::home() const {
    return local_path(remote_home());
}

std::string Peer::log() const {
    return call({"log"}).at(0);
}

void Peer::kill() {
    call({"kill"});
}

void Peer::pause() {
    call({"pause"});
}

void Peer::resume() {
    call({"resume"});
}

void Peer::restart() {
    call({"restart"});
}

SshServer::SshServer(const SshServerOptions& options)
    : Peer(options.software == SshSoftware::OpenSsh ? "openssh" : "dropbear", start_arguments(options)) {}

std::filesystem::path SshServer::client_key() const {
    return local_path(fact("client_key"));
}

void SshServer::authorize(std::string_view public_key_line) {
    call({"authorize", std::string(public_key_line)});
}

std::string SshServer::known_hosts() const {
    return call({"known_hosts"}).at(0);
}

void SshServer::change_host_keys() {
    call({"change_host_keys"});
}

TelnetServer::TelnetServer() : Peer("telnetd", {}) {}

SshAgent::SshAgent() : Peer("agent", {}) {}

void SshAgent::add(const std::filesystem::path& private_key) {
    call({"add", host_path(private_key)});
}

}  // namespace brisvane::testing
