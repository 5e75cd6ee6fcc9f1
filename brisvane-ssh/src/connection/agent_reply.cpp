/*
 * Checks and unpacks the two kinds of agent reply, the list of keys and the signature, which
 * arrive without their length prefix. Both parsers first check the type byte through `expect_type`
 * and then read on with the same reader.
 */
#include "connection/agent_reply.hpp"

#include "brisvane/base/sanitize.hpp"
#include "brisvane/base/wire.hpp"

namespace brisvane::ssh {

namespace {

constexpr std::uint8_t FAILURE = 5;
constexpr std::uint8_t IDENTITIES_ANSWER = 12;
constexpr std::uint8_t SIGN_RESPONSE = 14;

constexpr auto MALFORMED = AgentProblem::Kind::Malformed;

AgentResult<void> expect_type(ByteReader& reader, std::uint8_t expected) {
    const std::uint8_t type = reader.u8();
    if (type == expected) return {};
    return fail(AgentProblem{type == FAILURE ? AgentProblem::Kind::Refused : MALFORMED});
}

}  // namespace

AgentResult<std::vector<AgentKey>> parse_agent_keys(ByteView reply) {
    ByteReader reader(reply);
    BRISVANE_TRY(expect_type(reader, IDENTITIES_ANSWER));
    std::vector<AgentKey> keys;
    // The count comes from the agent, so nothing is reserved for it, and a count larger than the
    // reply holds ends the loop at the first failed read.
    for (std::uint32_t left = reader.u32(); left > 0 && reader.ok(); --left) {
        const ByteView blob = reader.blob();
        std::string type = sanitize_remote_line(ByteReader(blob).string());
        if (type.empty()) return fail(AgentProblem{MALFORMED});
        keys.push_back({to_bytes(blob), std::move(type), sanitize_remote_line(reader.string())});
    }
    // Catches a reply cut short in its last entry, which has already been added by then.
    if (!reader.ok()) return fail(AgentProblem{MALFORMED});
    return keys;
}

AgentResult<Bytes> parse_agent_signature(ByteView reply) {
    ByteReader reader(reply);
    BRISVANE_TRY(expect_type(reader, SIGN_RESPONSE));
    const ByteView signature = reader.blob();
    ByteReader parts(signature);
    const std::string_view algorithm = parts.string();
    if (parts.blob().empty()) return fail(AgentProblem{MALFORMED});
    // An old agent ignores the request for SHA-2.
    if (algorithm == "ssh-rsa") return fail(AgentProblem{AgentProblem::Kind::Sha1Only});
    // Returns the whole blob, with the algorithm name still in front of the signature bytes.
    return to_bytes(signature);
}

}  // namespace brisvane::ssh
