#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "brisvane/ssh/connection.hpp"

namespace brisvane::ssh {

/// What the remote side wrote, to its output or its error stream, in order. Never empty, at most 64 KiB,
/// and valid until the next `ShellChannel::next_event` or the channel's end: its memory carries later output.
struct ShellOutput {
    ByteView data;
};

/// The shell is over: the server closed the channel, or said how the shell ended before the connection did.
struct ShellExit {
    std::optional<std::uint32_t> status;
    /// Such as "TERM", or `Custom("WINCH")` for a name outside the standard's. Safe to show.
    std::optional<std::string> signal;
};

/// `DisconnectReason` means that the connection ended under a running shell.
using ShellEvent = std::variant<ShellOutput, ShellExit, DisconnectReason>;

/// A shell on a pseudo-terminal. Dropping it closes the channel.
class ShellChannel {
public:
    explicit ShellChannel(std::unique_ptr<ChannelLease> lease);
    ShellChannel(ShellChannel&&) noexcept;
    ShellChannel& operator=(ShellChannel&&) noexcept;
    ~ShellChannel();

    /// All output that was received, and only then how the shell ended, again on every later call. It reports
    /// the end of the connection too: do not race it against `SshConnection::ended`. When cancelled, it has
    /// taken nothing.
    Task<ShellEvent> next_event();

    /// Sends input, or queues it while the server takes none. It never waits, so reading goes on during a
    /// large paste. Input after the shell's end is dropped.
    void send(ByteView data);
    /// How many bytes are queued. A caller that sends what the server can provoke keeps this bounded.
    [[nodiscard]] std::size_t unsent_bytes() const;
    /// Waits until nothing is queued.
    Task<> flushed() const;
    /// Ends the input after what is queued.
    void send_eof();

    /// Tells the server the terminal's new size in cells.
    void resize(std::uint16_t columns, std::uint16_t rows);

private:
    class Shell;
    std::unique_ptr<Shell> shell_;
};

/// Opens a session and asks for a pseudo-terminal and a shell. Output that precedes the answers is kept, up
/// to 1 MiB. It waits as long as the connection lasts, and may be cancelled.
Task<SshResult<ShellChannel>> open_shell_channel(SshConnection connection, std::string terminal_type,
                                                 std::uint16_t columns, std::uint16_t rows);

}  // namespace brisvane::ssh
