/*
 * Passes the stream operations of a channel on to the `ChannelLease` it owns, whose destruction
 * releases the channel.
 */
#include "brisvane/ssh/channel.hpp"

#include "connection/channel_lease.hpp"

namespace brisvane::ssh {

namespace {

Task<IoResult<void>> end_output(ChannelLease& lease) {
    // Only a lost connection makes this fail. On a live one, a second shutdown or one after the
    // server's close succeeds and sends nothing, because `send_eof` checks for both.
    if (lease.end_reason()) BRISVANE_CO_TRY(lease.check_writable());
    lease.send_eof();
    co_return {};
}

Task<> wait_until_over(const ChannelLease& lease) {
    while (!lease.is_over()) co_await lease.state().changed.wait();
}

}  // namespace

SshChannel::SshChannel(std::unique_ptr<ChannelLease> lease) : lease_(std::move(lease)) {}
SshChannel::SshChannel(SshChannel&&) noexcept = default;
SshChannel& SshChannel::operator=(SshChannel&&) noexcept = default;
SshChannel::~SshChannel() = default;

Task<IoResult<std::size_t>> SshChannel::read_some(MutableByteView buffer) {
    return lease_->read_some(buffer);
}

Task<IoResult<std::size_t>> SshChannel::write_some(ByteView data) {
    return lease_->write_some(data);
}

Task<IoResult<void>> SshChannel::shutdown_write() {
    return end_output(*lease_);
}

Task<> SshChannel::closed() const {
    return wait_until_over(*lease_);
}

}  // namespace brisvane::ssh
