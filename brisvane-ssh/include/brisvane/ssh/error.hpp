#pragma once

// What can go wrong with a connection. Every text in here that came from a server is already safe to show.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "brisvane/base/io_error.hpp"
#include "brisvane/config/auth_method.hpp"
#include "brisvane/ssh/keys/key_file.hpp"
#include "brisvane/ssh/known_hosts.hpp"

namespace brisvane::ssh {

using config::AuthMethod;

struct SshError;

/// Why an established connection ended.
struct DisconnectReason {
    struct ClosedByServer {
        std::string message;
    };
    struct KeepaliveTimeout {};
    /// The server stopped in the middle of a re-key, when no keepalive can be sent.
    struct InactivityTimeout {};
    /// This program closed it.
    struct ClosedByClient {};
    struct ConnectionLost {
        IoError cause;
    };
    /// The connection failed in a way that is not a disconnection of its own.
    struct Failed {
        std::shared_ptr<const SshError> error;
    };
    struct Other {
        std::string message;
    };
    /// A Telnet server kept negotiating, and this program ended the session.
    struct TooManyNegotiations {};
    struct RekeyNotPostQuantum {
        std::string key_exchange;
    };
    struct RekeyHostKeyTypeChanged {
        std::string from;
        std::string to;
    };
    /// Re-keying brought another host key of the same type.
    struct RekeyHostKeyChanged {};

    std::variant<ClosedByServer, KeepaliveTimeout, InactivityTimeout, ClosedByClient, ConnectionLost, Failed,
                 Other, TooManyNegotiations, RekeyNotPostQuantum, RekeyHostKeyTypeChanged,
                 RekeyHostKeyChanged>
        value;
};

std::string describe(const DisconnectReason& reason);

/// Whether the reason's own words already say that the connection ended, so that a text around them need not
/// say it again.
bool says_connection_ended(const DisconnectReason& reason);

/// Why the server did not open a channel.
struct ChannelOpenFailureReason {
    struct AdministrativelyProhibited {
        bool operator==(const AdministrativelyProhibited&) const = default;
    };
    struct ConnectFailed {
        bool operator==(const ConnectFailed&) const = default;
    };
    struct UnknownChannelType {
        bool operator==(const UnknownChannelType&) const = default;
    };
    struct ResourceShortage {
        bool operator==(const ResourceShortage&) const = default;
    };
    struct Other {
        std::uint32_t code = 0;
        /// The server's own words, made safe to show; may be empty.
        std::string message;
        bool operator==(const Other&) const = default;
    };

    std::variant<AdministrativelyProhibited, ConnectFailed, UnknownChannelType, ResourceShortage, Other>
        value;
    /// The server's own words for one of the four standard reasons, made safe to show; often empty.
    std::string description = {};
    bool operator==(const ChannelOpenFailureReason&) const = default;
};

/// Such as "connect failed: Connection refused".
std::string describe(const ChannelOpenFailureReason& reason);

/// What went wrong in asking the SSH agent.
struct AgentProblem {
    enum class Kind : std::uint8_t { Closed, NoAnswer, ReplyTooLarge, Malformed, Refused, Sha1Only, Io };
    Kind kind = Kind::Io;
    /// The system's own words, for `Io`.
    IoError error = {};
};

/// Such as "the agent did not answer in time".
std::string describe(const AgentProblem& problem);

/// Why a method of authentication, or one key, was not tried.
struct AuthSkipReason {
    struct NotAllowedByServer {};
    struct NoAgent {};
    /// The agent cannot be reached or does not list its keys.
    struct AgentFailed {
        AgentProblem problem;
    };
    /// The agent holds a key that cannot be used.
    struct UnusableKey {
        enum class Why : std::uint8_t { CannotSign, Dsa };
        Why why = Why::CannotSign;
    };
    struct AgentNoKeys {};
    struct RsaSha1Only {};
    struct AgentSignFailed {
        AgentProblem problem;
    };
    struct TooManyRounds {};
    /// No key file was named, and none of the usual ones exists.
    struct NoKeyFile {
        /// Where the usual ones were looked for; empty if the user's folder is not known.
        std::vector<std::string> sought;
    };

    std::variant<NotAllowedByServer, NoAgent, AgentFailed, UnusableKey, AgentNoKeys, RsaSha1Only,
                 AgentSignFailed, KeyFileError, TooManyRounds, NoKeyFile>
        value;
};

std::string describe(const AuthSkipReason& reason);

/// One try at logging in that did not succeed.
struct AuthAttempt {
    struct Rejected {};
    struct Cancelled {};
    using Outcome = std::variant<Rejected, Cancelled, AuthSkipReason>;

    AuthMethod method;
    /// The path of a key file, or the comment of an agent's key.
    std::optional<std::string> detail;
    Outcome outcome;
};

std::string describe(const AuthAttempt& attempt);

enum class AlgorithmKind : std::uint8_t { KeyExchange, HostKey, Cipher, Compression, Mac };

/// The key that a server showed.
struct PresentedHostKey {
    /// As configured.
    std::string host;
    std::uint16_t port = 0;
    std::string key_type;
    std::string fingerprint;
};

/// The protocol errors that this program words itself: the user interface translates them.
inline constexpr std::string_view WINDOW_OVERRUN_TEXT =
    "the server sent more than the channel's window allows";
inline constexpr std::string_view ANSWERS_UNREAD_TEXT =
    "the server does not read the answers to its requests";
inline constexpr std::string_view UNUSABLE_HOST_KEY_TEXT = "unusable host key";

struct SshError {
    struct ConnectFailed {
        std::string host;
        std::uint16_t port;
        IoError error;
    };
    struct ConnectTimedOut {
        std::string host;
        std::uint16_t port;
    };
    struct NoCommonAlgorithm {
        AlgorithmKind kind;
        std::vector<std::string> ours;
        std::vector<std::string> theirs;
    };
    struct PostQuantumUnsupported {
        std::vector<std::string> theirs;
    };
    using RekeyNotPostQuantum = DisconnectReason::RekeyNotPostQuantum;
    using RekeyHostKeyTypeChanged = DisconnectReason::RekeyHostKeyTypeChanged;
    struct HostKeyRejected {
        PresentedHostKey key;
    };
    struct HostKeyChanged {
        PresentedHostKey key;
        std::vector<StoredHostKey> stored;
    };
    struct HostKeyRevoked {
        PresentedHostKey key;
    };
    struct AuthenticationFailed {
        std::vector<AuthAttempt> attempts;
    };
    struct RequestRefused {
        std::string request;
    };
    struct TooMuchDataBeforeReply {
        std::uint64_t limit;
        std::string request;
    };
    struct Disconnected {
        DisconnectReason reason;
    };
    struct ForwardConnectFailed {
        std::string host;
        std::uint16_t port;
        ChannelOpenFailureReason reason;
    };
    struct ForwardConnectUnanswered {
        std::string host;
        std::uint16_t port;
    };
    /// The server would not open the channel of a shell.
    struct SessionRefused {
        ChannelOpenFailureReason reason;
    };
    /// The message is one of the texts below, or the SSH library's own words.
    struct Protocol {
        std::string message;
    };
    struct Agent {
        std::string message;
    };
    struct Internal {
        std::string message;
    };

    std::variant<ConnectFailed, ConnectTimedOut, NoCommonAlgorithm, PostQuantumUnsupported,
                 RekeyNotPostQuantum, RekeyHostKeyTypeChanged, HostKeyRejected, HostKeyChanged,
                 HostKeyRevoked, KnownHostsError, AuthenticationFailed, RequestRefused,
                 TooMuchDataBeforeReply, Disconnected, ForwardConnectFailed, ForwardConnectUnanswered,
                 SessionRefused, Protocol, Agent, Internal>
        value;
};

std::string describe(const SshError& error);

/// Whether the error's own words say that the connection ended: see the same for a `DisconnectReason`.
bool says_connection_ended(const SshError& error);

/// The reason that a failure which was itself a disconnection carries, followed down; else `reason`.
const DisconnectReason& underlying_reason(const DisconnectReason& reason);

template <class T>
using SshResult = Result<T, SshError>;

}  // namespace brisvane::ssh
