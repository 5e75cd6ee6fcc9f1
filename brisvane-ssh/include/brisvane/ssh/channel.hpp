#pragma once

#include <memory>

#include "brisvane/base/async/stream.hpp"

namespace brisvane::ssh {

class ChannelLease;

/// A channel of a connection as a stream of bytes. Dropping it closes it, after all that was written.
///
/// Reading gives everything that was received, then 0 if the server ended or closed the channel, or a
/// `ConnectionAborted` error if the connection ended under it. Writing to a channel that the server has
/// closed is `BrokenPipe`. The server sends only as much as is read, so a channel that nobody reads holds up
/// no other.
class SshChannel final : public ByteStream {
public:
    explicit SshChannel(std::unique_ptr<ChannelLease> lease);
    SshChannel(SshChannel&&) noexcept;
    SshChannel& operator=(SshChannel&&) noexcept;
    ~SshChannel() override;

    Task<IoResult<std::size_t>> read_some(MutableByteView buffer) override;
    Task<IoResult<std::size_t>> write_some(ByteView data) override;
    Task<IoResult<void>> shutdown_write() override;

    /// Waits until nothing more can be written, because the server closed the channel or the connection
    /// ended. There may still be something to read.
    Task<> closed() const;

private:
    std::unique_ptr<ChannelLease> lease_;
};

}  // namespace brisvane::ssh
