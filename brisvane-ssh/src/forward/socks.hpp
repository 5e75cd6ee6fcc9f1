#pragma once

// The server's side of SOCKS5 (RFC 1928): CONNECT without authentication. No I/O happens here.

#include "brisvane/base/bytes.hpp"
#include "brisvane/ssh/forward/error.hpp"

namespace brisvane::ssh {

struct ForwardTarget {
    std::string host;
    std::uint16_t port = 0;
};

enum class SocksReply : std::uint8_t {
    Succeeded = 0,
    GeneralFailure = 1,
    ConnectionRefused = 5,
    CommandNotSupported = 7,
    AddressTypeNotSupported = 8,
};

Bytes encode_socks_reply(SocksReply reply);

/// Says exactly how much it needs next, so that what a client sends behind its request is never taken.
class SocksHandshake {
public:
    struct Step {
        /// To be sent to the client; often empty.
        Bytes reply;
        /// Set by the last step. The answer to a good request is the caller's to send.
        std::optional<Result<ForwardTarget, SocksError>> outcome;
    };

    [[nodiscard]] std::size_t wanted() const { return wanted_; }
    /// Takes the next `wanted()` bytes.
    Step take(ByteView bytes);

private:
    enum class Field : std::uint8_t {
        Version,
        MethodCount,
        Methods,
        Request,
        Address,
        NameLength,
        Name,
        Port
    };

    Step expect(Field field, std::size_t size, Bytes reply = {});
    Step take_request(ByteView bytes);

    Field field_ = Field::Version;
    std::size_t wanted_ = 1;
    std::string host_;
};

}  // namespace brisvane::ssh
