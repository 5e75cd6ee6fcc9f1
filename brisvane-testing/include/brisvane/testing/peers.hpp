#pragma once

// Real servers for tests, started on the host by tests/rig/launch. Every call blocks until it has taken
// effect, and one that fails ends the test as failed. A peer and everything it started end with its object.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brisvane::testing {

/// The address on which every peer listens.
inline constexpr const char* LOOPBACK = "127.0.0.1";

class RigConnection;

/// What all peers have in common.
class Peer {
public:
    /// The TCP port, which stays the same over `kill` and `restart`.
    std::uint16_t port() const;

    /// The peer's own temporary home folder, where its shells start.
    std::filesystem::path home() const;

    /// The same folder as the peer names it.
    const std::string& remote_home() const { return fact("home"); }

    /// What the peer has logged so far.
    std::string log() const;

    /// Ends all of its processes at once: connections drop, and new ones are refused.
    void kill();

    /// Freezes all of its processes: connections stay open and nothing is answered.
    void pause();
    void resume();

    /// Kills the peer if it runs and starts it again, with the same port, keys and home.
    void restart();

protected:
    Peer(std::string_view kind, const std::vector<std::string>& arguments);
    Peer(Peer&&) noexcept;
    Peer& operator=(Peer&&) noexcept;
    ~Peer();

    std::vector<std::string> call(const std::vector<std::string>& request) const;
    const std::string& fact(const std::string& name) const { return facts_.at(name); }

private:
    std::unique_ptr<RigConnection> rig_;
    std::map<std::string, std::string> facts_;
};

enum class SshSoftware { OpenSsh, Dropbear };

struct SshServerOptions {
    SshSoftware software = SshSoftware::OpenSsh;
    /// OpenSSH: lines of sshd_config, such as "RekeyLimit 64K", which win over the rig's. Dropbear:
    /// arguments.
    std::vector<std::string> settings = {};
    /// Any of "ed25519", "ecdsa256", "ecdsa384", "ecdsa521" and "rsa".
    std::vector<std::string> host_keys = {"ed25519"};
};

/// An SSH server with one account, which takes `client_key` or `password`. Its shell is bash with the prompt
/// "$ ". File permissions bind the account even when the tests run as root.
class SshServer : public Peer {
public:
    explicit SshServer(const SshServerOptions& options = {});

    const std::string& user() const { return fact("user"); }
    const std::string& password() const { return fact("password"); }

    /// An authorised Ed25519 private key without a passphrase; its public key is beside it, with ".pub"
    /// added.
    std::filesystem::path client_key() const;

    /// Adds a line to the account's authorized_keys.
    void authorize(std::string_view public_key_line);

    /// The known_hosts lines for this server, one for each host key, each ending in a line feed.
    std::string known_hosts() const;

    /// Restarts the server with new host keys of the same types.
    void change_host_keys();
};

/// The inetutils telnetd, which gives each connection a bash with the prompt "$ " without a login.
class TelnetServer : public Peer {
public:
    TelnetServer();
};

/// An ssh-agent without keys. `port` leads to it too, for a program under Wine, which cannot reach its
/// socket.
class SshAgent : public Peer {
public:
    SshAgent();

    /// The host's path of the agent's socket: the value for SSH_AUTH_SOCK.
    const std::string& socket() const { return fact("socket"); }

    /// Loads a private key that has no passphrase.
    void add(const std::filesystem::path& private_key);
};

}  // namespace brisvane::testing
