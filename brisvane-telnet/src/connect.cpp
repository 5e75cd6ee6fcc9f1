#include "brisvane/base/async/tcp.hpp"
#include "brisvane/base/async/time.hpp"
#include "brisvane/telnet/stream.hpp"

namespace brisvane::telnet {

Task<TelnetResult<std::unique_ptr<ByteStream>>> connect_telnet(std::string host, std::uint16_t port,
                                                               std::chrono::milliseconds limit) {
    auto outcome = co_await with_time_limit(limit, TcpStream::connect(host, port));
    if (!outcome) co_return fail(TelnetError{TelnetError::Timeout{std::move(host), port}});
    auto& stream = *outcome;
    if (!stream) co_return fail(TelnetError{TelnetError::Connect{std::move(host), port, stream.error()}});
    // A server that discards output, as on Ctrl+C, sends half of the command Data Mark as urgent data.
    stream->read_urgent_data_in_line();
    co_return std::make_unique<TcpStream>(std::move(*stream));
}

}  // namespace brisvane::telnet
