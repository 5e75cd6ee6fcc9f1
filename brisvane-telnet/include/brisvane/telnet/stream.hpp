#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "brisvane/base/async/stream.hpp"
#include "brisvane/telnet/error.hpp"
#include "brisvane/telnet/window_size.hpp"

namespace brisvane::telnet {

inline constexpr std::uint16_t DEFAULT_PORT = 23;
inline constexpr std::chrono::seconds CONNECT_LIMIT{15};
inline constexpr std::chrono::seconds WRITE_STALL_LIMIT{60};

/// Looks the host up and connects to it over TCP, both within `limit`.
Task<TelnetResult<std::unique_ptr<ByteStream>>> connect_telnet(
    std::string host, std::uint16_t port, std::chrono::milliseconds limit = CONNECT_LIMIT);

class TelnetStream;

/// Starts Telnet on a connected stream: TCP, or a channel through an SSH server. Call it from a task on the
/// stream's strand. The connection is lost when a write makes no progress for `write_stall_limit`.
TelnetStream start_telnet_stream(std::unique_ptr<ByteStream> transport, std::string_view terminal_type,
                                 WindowSize size,
                                 std::chrono::milliseconds write_stall_limit = WRITE_STALL_LIMIT);

/// A running Telnet connection. It lives on one strand, where one task may receive while another sends.
/// Any of its waits may be cancelled, and has then taken or sent nothing.
///
/// Dropping it lets what is queued go out in the background, and then closes the transport.
class TelnetStream {
public:
    TelnetStream(TelnetStream&&) noexcept = default;
    TelnetStream& operator=(TelnetStream other) noexcept;
    ~TelnetStream();

    /// Waits for the next bytes for the terminal, and answers the server's negotiation on the way. The
    /// view lasts until the next call, and is empty when the server has closed the connection. A failed or
    /// stalled write is reported here too, but what the server sent before it hung up comes first.
    Task<TelnetResult<ByteView>> receive();

    /// Queues what the user typed or pasted, waiting for room. Line ends and 0xFF are converted on the way.
    Task<TelnetResult<void>> send_input(Bytes input);

    /// Queues a Break behind the input so far, waiting for room.
    Task<TelnetResult<void>> send_break();

    /// Waits until everything queued has been written, or cannot be.
    Task<> flushed();

    /// Stores the new size and reports it if the server has asked for reports. A full queue drops the report.
    TelnetResult<void> resize(WindowSize size);

private:
    class Connection;

    friend TelnetStream start_telnet_stream(std::unique_ptr<ByteStream>, std::string_view, WindowSize,
                                            std::chrono::milliseconds);
    explicit TelnetStream(std::shared_ptr<Connection> connection) : connection_(std::move(connection)) {}

    std::shared_ptr<Connection> connection_;
};

}  // namespace brisvane::telnet
