/*
 * Talks to the SSH agent over a pipe that is opened afresh for each request. Both public functions
 * build a request and pass it to `ask_within`, whose single time limit covers opening, writing and
 * reading together. The blocking pipe calls go through `run_blocking`, and the parsers of
 * agent_reply.hpp take the reply apart. Inside, failures travel as `AgentProblem`; they become an
 * `AuthSkipReason` only in the public functions.
 */
#include "connection/agent.hpp"

#include <array>

#include "brisvane/base/async/blocking.hpp"
#include "brisvane/base/scope_exit.hpp"
#include "brisvane/base/wire.hpp"
#include "brisvane/platform/agent_pipe.hpp"

namespace brisvane::ssh {

namespace {

constexpr std::uint8_t REQUEST_IDENTITIES = 11;
constexpr std::uint8_t SIGN_REQUEST = 13;
constexpr std::uint32_t RSA_SHA2_256 = 2;
constexpr std::uint32_t RSA_SHA2_512 = 4;

constexpr std::size_t MAX_REPLY_BYTES = 256U << 10;

using Problem = AgentProblem::Kind;

/// A failure of the pipe itself, in the system's words.
template <class T>
AgentResult<T> from_system(IoResult<T> result) {
    if (!result) return fail(AgentProblem{Problem::Io, std::move(result).error()});
    return std::move(*result);
}

// One read may bring fewer bytes than asked for, so the loop goes on with the rest: after 4 of 10
// bytes, the view covers 6. A read of zero bytes before the end counts as `Closed`.
AgentResult<Bytes> read_exactly(platform::AgentPipe& pipe, std::size_t size) {
    Bytes bytes(size);
    for (MutableByteView rest = bytes; !rest.empty();) {
        const std::size_t count = BRISVANE_TRY(from_system(pipe.read_some(rest)));
        if (count == 0) return fail(AgentProblem{Problem::Closed});
        rest = rest.subspan(count);
    }
    return bytes;
}

AgentResult<Bytes> send_and_receive(platform::AgentPipe& pipe, ByteView request) {
    Bytes framed;
    ByteWriter(framed).blob(request);
    for (ByteView rest = framed; !rest.empty();)
        rest = rest.subspan(BRISVANE_TRY(from_system(pipe.write_some(rest))));

    const Bytes header = BRISVANE_TRY(read_exactly(pipe, sizeof(std::uint32_t)));
    const std::uint32_t size = ByteReader(header).u32();
    // The agent chooses this length, so it is checked before `read_exactly` allocates that much:
    // 262144 bytes pass, 262145 do not.
    if (size > MAX_REPLY_BYTES) return fail(AgentProblem{Problem::ReplyTooLarge});
    return read_exactly(pipe, size);
}

Task<AgentResult<Bytes>> ask(Path address, Bytes request) {
    const auto pipe = BRISVANE_CO_TRY(
        from_system(co_await run_blocking([address] { return platform::AgentPipe::open(address); })));
    // Frees the pool's thread if we stop waiting.
    const ScopeExit interrupt([&] { pipe->interrupt(); });
    // The lambda holds its own copies, since the blocking call may outlast this coroutine when the
    // wait is given up.
    co_return co_await run_blocking([pipe, request] { return send_and_receive(*pipe, request); });
}

Task<AgentResult<Bytes>> ask_within(Duration limit, Path address, Bytes request) {
    auto reply = co_await with_time_limit(limit, ask(std::move(address), std::move(request)));
    if (!reply) co_return fail(AgentProblem{Problem::NoAnswer});
    co_return std::move(*reply);
}

// Matching by prefix also covers the certificate forms of these names, which add a suffix. Other
// key types need no flag and get 0.
std::uint32_t signature_flags(std::string_view algorithm) {
    if (algorithm.starts_with("rsa-sha2-512")) return RSA_SHA2_512;
    return algorithm.starts_with("rsa-sha2-256") ? RSA_SHA2_256 : 0;
}

}  // namespace

Task<Result<std::vector<AgentKey>, AuthSkipReason>> list_agent_keys(Path address, Duration limit) {
    const auto reply = co_await ask_within(limit, std::move(address), Bytes{REQUEST_IDENTITIES});
    if (!reply) {
        const AgentProblem& problem = reply.error();
        const IoErrorKind kind = problem.error.kind;
        // Only a pipe that is missing or refuses the connection counts as having no agent.
        // `AgentFailed` covers the rest, including a timeout.
        if (problem.kind == Problem::Io &&
            (kind == IoErrorKind::NotFound || kind == IoErrorKind::ConnectionRefused))
            co_return fail(AuthSkipReason{AuthSkipReason::NoAgent{}});
        co_return fail(AuthSkipReason{AuthSkipReason::AgentFailed{problem}});
    }
    auto keys = parse_agent_keys(*reply);
    if (!keys) co_return fail(AuthSkipReason{AuthSkipReason::AgentFailed{keys.error()}});
    if (keys->empty()) co_return fail(AuthSkipReason{AuthSkipReason::AgentNoKeys{}});
    co_return std::move(*keys);
}

Task<Result<Bytes, AuthSkipReason>> sign_with_agent(Path address, Bytes key_blob, std::string algorithm,
                                                    Bytes data, Duration limit) {
    Bytes request;
    ByteWriter(request).u8(SIGN_REQUEST).blob(key_blob).blob(data).u32(signature_flags(algorithm));
    const auto reply = co_await ask_within(limit, std::move(address), std::move(request));
    // A failed exchange and an unusable reply both end up as `AgentSignFailed`.
    auto signature = reply ? parse_agent_signature(*reply) : fail(reply.error());
    if (!signature) co_return fail(AuthSkipReason{AuthSkipReason::AgentSignFailed{signature.error()}});
    co_return std::move(*signature);
}

}  // namespace brisvane::ssh
