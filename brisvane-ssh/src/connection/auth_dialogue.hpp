#pragma once

#include "brisvane/base/async/time.hpp"
#include "brisvane/ssh/client.hpp"
#include "connection/transport.hpp"

namespace brisvane::ssh {

/// How long an answer may take that can depend on a person: a key that wants a touch, a second factor on a
/// phone.
inline constexpr std::chrono::minutes HUMAN_TIME_LIMIT{2};

struct AuthReply {
    enum class Kind : std::uint8_t {
        Accepted,
        /// This step was right and the server wants another.
        Partial,
        Rejected,
        /// The method's own message, in `body`.
        Continue,
    };

    Kind kind;
    Bytes body = {};
};

/// The requests and replies of the authentication service (RFC 4252), with what the server says in passing.
class AuthDialogue {
public:
    AuthDialogue(Transport& transport, const SshConnectConfig& config, Prompter& prompter)
        : transport_(transport), config_(config), prompter_(prompter) {}

    /// Starts the service and asks for no method, to which the server answers with those that it allows.
    Task<SshResult<AuthReply>> begin();

    Task<SshResult<AuthReply>> request(std::string_view method, SecretBytes arguments, Duration limit);
    Task<SshResult<AuthReply>> answer(const std::vector<Secret>& answers);

    /// What a key signs to go with a "publickey" request with these arguments.
    [[nodiscard]] Bytes data_to_sign(ByteView arguments) const;

    /// Whether the server's last refusal named the method.
    [[nodiscard]] bool allows(AuthMethod method) const;
    /// The algorithm in which a key of this type signs for this server.
    [[nodiscard]] Result<std::string, AuthSkipReason> signature_algorithm(std::string_view key_type) const;

private:
    [[nodiscard]] SecretBytes request_head(std::string_view method) const;
    Task<SshResult<Message>> next_message(Duration limit);
    Task<SshResult<AuthReply>> next_reply(Duration limit);
    void note_extensions(ByteView body);

    Transport& transport_;
    const SshConnectConfig& config_;
    Prompter& prompter_;
    NameList allowed_methods_;
    NameList signature_algorithms_;
    unsigned banners_ = 0;
};

}  // namespace brisvane::ssh
