#include "brisvane/ssh/error.hpp"

#include <fmt/format.h>

#include "brisvane/base/address.hpp"
#include "brisvane/base/match.hpp"
#include "brisvane/base/sanitize.hpp"

namespace brisvane::ssh {

namespace {

std::string_view name_of(AuthMethod method) {
    switch (method) {
        case AuthMethod::Agent: return "ssh-agent";
        case AuthMethod::PublicKey: return "public key";
        case AuthMethod::KeyboardInteractive: return "keyboard-interactive";
        case AuthMethod::Password: return "password";
    }
    std::unreachable();
}

std::string_view name_of(AlgorithmKind kind) {
    switch (kind) {
        case AlgorithmKind::KeyExchange: return "key exchange";
        case AlgorithmKind::HostKey: return "host key";
        case AlgorithmKind::Cipher: return "cipher";
        case AlgorithmKind::Compression: return "compression";
        case AlgorithmKind::Mac: return "MAC";
    }
    std::unreachable();
}

std::string describe_attempts(const std::vector<AuthAttempt>& attempts) {
    if (attempts.empty()) return "no method was available";
    std::vector<std::string> texts;
    for (const AuthAttempt& attempt : attempts) texts.push_back(describe(attempt));
    return fmt::to_string(fmt::join(texts, "; "));
}

std::string name_key(const PresentedHostKey& key) {
    return fmt::format("the host key of {} ({} {})", format_host_port(key.host, key.port), key.key_type,
                       key.fingerprint);
}

}  // namespace

std::string describe(const DisconnectReason& reason) {
    using R = DisconnectReason;
    return match(
        reason.value,
        [](const R::ClosedByServer& r) {
            return "closed by the server" + (r.message.empty() ? "" : ": " + r.message);
        },
        [](const R::KeepaliveTimeout&) -> std::string { return "the server stopped answering keepalives"; },
        [](const R::InactivityTimeout&) -> std::string { return "inactivity timeout"; },
        [](const R::ClosedByClient&) -> std::string { return "closed by this program"; },
        [](const R::ConnectionLost& r) { return "connection lost: " + describe(r.cause); },
        [](const R::Failed& r) { return describe(*r.error); }, [](const R::Other& r) { return r.message; },
        [](const R::TooManyNegotiations&) -> std::string {
            return "the server sent too many negotiation requests; disconnected";
        },
        [](const R::RekeyNotPostQuantum& r) {
            return fmt::format("re-keying switched to the non-post-quantum key exchange {}; disconnected",
                               r.key_exchange);
        },
        [](const R::RekeyHostKeyTypeChanged& r) {
            return fmt::format("re-keying switched the host key type from {} to {}; disconnected", r.from,
                               r.to);
        },
        [](const R::RekeyHostKeyChanged&) -> std::string {
            return "re-keying brought another host key; disconnected";
        });
}

bool says_connection_ended(const DisconnectReason& reason) {
    using R = DisconnectReason;
    return match(
        reason.value, [](const R::KeepaliveTimeout&) { return false; },
        [](const R::InactivityTimeout&) { return false; }, [](const R::Other&) { return false; },
        [](const R::Failed& r) { return says_connection_ended(*r.error); }, [](const auto&) { return true; });
}

std::string describe(const ChannelOpenFailureReason& reason) {
    using R = ChannelOpenFailureReason;
    const std::string phrase = match(
        reason.value,
        [](const R::AdministrativelyProhibited&) -> std::string {
            return "prohibited by the server's settings";
        },
        [](const R::ConnectFailed&) -> std::string { return "connect failed"; },
        [](const R::UnknownChannelType&) -> std::string { return "unknown channel type"; },
        [](const R::ResourceShortage&) -> std::string { return "the server is short of resources"; },
        [](const R::Other& r) { return r.message.empty() ? fmt::format("reason {}", r.code) : r.message; });
    return reason.description.empty() ? phrase : fmt::format("{}: {}", phrase, reason.description);
}

std::string describe(const AgentProblem& problem) {
    using enum AgentProblem::Kind;
    switch (problem.kind) {
        case Closed: return "the agent closed the connection";
        case NoAnswer: return "the agent did not answer in time";
        case ReplyTooLarge: return "the agent's reply is too large";
        case Malformed: return "the agent's reply is malformed";
        case Refused: return "the agent refused the request";
        case Sha1Only: return "it signs only with SHA-1";
        case Io: return describe(problem.error);
    }
    std::unreachable();
}

std::string describe(const AuthSkipReason& reason) {
    using R = AuthSkipReason;
    return match(
        reason.value, [](const R::NotAllowedByServer&) -> std::string { return "not allowed by the server"; },
        [](const R::NoAgent&) -> std::string { return "no agent is running"; },
        [](const R::AgentFailed& r) { return describe(r.problem); },
        [](const R::UnusableKey& r) -> std::string {
            return r.why == R::UnusableKey::Why::Dsa ? "DSA keys are not supported" : "the key cannot sign";
        },
        [](const R::AgentNoKeys&) -> std::string { return "the agent has no keys"; },
        [](const R::RsaSha1Only&) -> std::string {
            return "the server accepts RSA keys only with SHA-1 signatures";
        },
        [](const R::AgentSignFailed& r) { return "the agent could not sign: " + describe(r.problem); },
        [](const KeyFileError& error) { return describe(error); },
        [](const R::TooManyRounds&) -> std::string { return "too many rounds"; },
        [](const R::NoKeyFile& r) -> std::string {
            if (r.sought.empty()) return "no key file was found";
            if (r.sought.size() == 1) return "no key file was found at " + r.sought.front();
            return fmt::format("no key file was found at {} or {}",
                               fmt::join(r.sought.begin(), r.sought.end() - 1, ", "), r.sought.back());
        });
}

std::string describe(const AuthAttempt& attempt) {
    const std::string outcome = match(
        attempt.outcome, [](AuthAttempt::Rejected) -> std::string { return "rejected"; },
        [](AuthAttempt::Cancelled) -> std::string { return "cancelled"; },
        [](const AuthSkipReason& reason) { return "skipped, " + describe(reason); });
    if (!attempt.detail) return fmt::format("{}: {}", name_of(attempt.method), outcome);
    return fmt::format("{} ({}): {}", name_of(attempt.method), *attempt.detail, outcome);
}

std::string describe(const SshError& error) {
    using E = SshError;
    return match(
        error.value,
        [](const E::ConnectFailed& e) {
            return fmt::format("cannot connect to {}: {}", format_host_port(e.host, e.port),
                               describe(e.error));
        },
        [](const E::ConnectTimedOut& e) {
            return fmt::format("timed out connecting to {}", format_host_port(e.host, e.port));
        },
        [](const E::NoCommonAlgorithm& e) {
            return fmt::format("no common {} algorithm with the server (we offer: {}; the server offers: {})",
                               name_of(e.kind), fmt::join(e.ours, ","), fmt::join(e.theirs, ","));
        },
        [](const E::PostQuantumUnsupported& e) {
            return fmt::format(
                "the server does not support post-quantum key exchange, which this connection requires "
                "(the server offers: {})",
                fmt::join(e.theirs, ","));
        },
        [](const E::RekeyNotPostQuantum& e) { return describe(DisconnectReason{e}); },
        [](const E::RekeyHostKeyTypeChanged& e) { return describe(DisconnectReason{e}); },
        [](const E::HostKeyRejected& e) { return name_key(e.key) + " was not accepted"; },
        [](const E::HostKeyChanged& e) {
            return fmt::format(
                "the host key of {} has changed: the server presented {} {}, which does not match the "
                "stored keys. Remove the old key from the known hosts to continue",
                format_host_port(e.key.host, e.key.port), e.key.key_type, e.key.fingerprint);
        },
        [](const E::HostKeyRevoked& e) { return name_key(e.key) + " is marked as revoked"; },
        [](const KnownHostsError& e) { return describe(e); },
        [](const E::AuthenticationFailed& e) {
            return fmt::format("authentication failed ({})", describe_attempts(e.attempts));
        },
        [](const E::RequestRefused& e) {
            return fmt::format("the server refused the {} request", e.request);
        },
        [](const E::TooMuchDataBeforeReply& e) {
            return fmt::format("the server sent more than {} bytes before answering the {} request", e.limit,
                               e.request);
        },
        [](const E::Disconnected& e) {
            return says_connection_ended(e.reason) ? describe(e.reason)
                                                   : "disconnected: " + describe(e.reason);
        },
        [](const E::ForwardConnectFailed& e) {
            return fmt::format("the server could not connect to {}: {}", format_host_port(e.host, e.port),
                               describe(e.reason));
        },
        [](const E::ForwardConnectUnanswered& e) {
            return fmt::format("the server did not answer the request to connect to {}",
                               format_host_port(e.host, e.port));
        },
        [](const E::SessionRefused& e) { return "the server opened no session: " + describe(e.reason); },
        [](const E::Protocol& e) { return "SSH protocol error: " + sanitize_remote_line(e.message); },
        [](const E::Agent& e) { return "ssh-agent error: " + sanitize_remote_line(e.message); },
        [](const E::Internal& e) { return "internal error: " + sanitize_remote_line(e.message); });
}

bool says_connection_ended(const SshError& error) {
    using E = SshError;
    return std::holds_alternative<E::Disconnected>(error.value) ||
           std::holds_alternative<E::RekeyNotPostQuantum>(error.value) ||
           std::holds_alternative<E::RekeyHostKeyTypeChanged>(error.value);
}

const DisconnectReason& underlying_reason(const DisconnectReason& reason) {
    if (const auto* failed = std::get_if<DisconnectReason::Failed>(&reason.value)) {
        if (const auto* disconnected = std::get_if<SshError::Disconnected>(&failed->error->value))
            return underlying_reason(disconnected->reason);
    }
    return reason;
}

}  // namespace brisvane::ssh
