#include "brisvane/ssh/shell.hpp"

#include "connection/channel_lease.hpp"

namespace brisvane::ssh {

namespace {

constexpr std::size_t MAX_BYTES_BEFORE_REPLY = 1U << 20;

/// Backspace sends DEL, and input is UTF-8 (RFC 4254 section 8, RFC 8160).
Bytes terminal_modes() {
    constexpr std::uint8_t END = 0;
    constexpr std::uint8_t ERASE_CHARACTER = 3;
    constexpr std::uint8_t UTF8_INPUT = 42;
    Bytes modes;
    ByteWriter(modes).u8(ERASE_CHARACTER).u32(0x7F).u8(UTF8_INPUT).u32(1).u8(END);
    return modes;
}

Task<SshResult<void>> request(ChannelLease& lease, std::string name, SecretBytes arguments) {
    ChannelState& state = lease.state();
    lease.send_request(name, true, arguments);
    for (;;) {
        if ((state.reply ? state.reply->bytes_before : state.inbox.size()) > MAX_BYTES_BEFORE_REPLY) {
            co_return fail(SshError{SshError::TooMuchDataBeforeReply{MAX_BYTES_BEFORE_REPLY, name}});
        }
        if (state.reply && state.reply->granted) co_return {};
        if (state.reply || state.close_received) co_return fail(SshError{SshError::RequestRefused{name}});
        if (lease.end_reason()) co_return disconnected(*lease.end_reason());
        co_await state.changed.wait();
    }
}

}  // namespace

class ShellChannel::Shell {
public:
    explicit Shell(std::unique_ptr<ChannelLease> lease)
        : lease_(std::move(lease)), writer_(spawn(write_queued())) {}

    Task<ShellEvent> next_event() {
        co_await Cooperate();
        ChannelState& state = lease_->state();
        while (state.inbox.empty()) {
            if (state.close_received || (lease_->end_reason() && state.has_exited())) co_return state.exit;
            if (lease_->end_reason()) co_return *lease_->end_reason();
            co_await state.changed.wait();
        }
        lease_->read_chunk(output_);
        co_return ShellOutput{output_};
    }

    void send(ByteView data) {
        if (input_ended_ || lease_->is_over()) return;
        if (unsent_bytes() == 0) data = data.subspan(lease_->write_now(data));
        if (data.empty()) return;
        append(queued_, data);
        changed_.wake_all();
    }

    void send_eof() {
        input_ended_ = true;
        changed_.wake_all();
    }

    [[nodiscard]] std::size_t unsent_bytes() const { return queued_.size() + writing_.size(); }

    Task<> flushed() {
        while (unsent_bytes() > 0) co_await changed_.wait();
    }

    void resize(std::uint16_t columns, std::uint16_t rows) {
        lease_->send_request("window-change", false, fields(columns, rows, 0, 0));
    }

private:
    Task<> write_queued() {
        for (;;) {
            while (queued_.empty() && !input_ended_) co_await changed_.wait();
            if (queued_.empty()) co_return lease_->send_eof();

            const Bytes batch = std::exchange(queued_, {});
            for (writing_ = batch; !writing_.empty();) {
                const auto written = co_await lease_->write_some(writing_);
                // A failure means that the shell is over, which `next_event` reports.
                writing_ = writing_.subspan(written.value_or(writing_.size()));
            }
            changed_.wake_all();
        }
    }

    std::unique_ptr<ChannelLease> lease_;
    /// What the last event gave.
    Bytes output_;
    Bytes queued_;
    /// What is left of the bytes that the writer took from the queue.
    ByteView writing_;
    bool input_ended_ = false;
    WaitList changed_;
    TaskHandle<> writer_;
};

ShellChannel::ShellChannel(std::unique_ptr<ChannelLease> lease)
    : shell_(std::make_unique<Shell>(std::move(lease))) {}
ShellChannel::ShellChannel(ShellChannel&&) noexcept = default;
ShellChannel& ShellChannel::operator=(ShellChannel&&) noexcept = default;
ShellChannel::~ShellChannel() = default;

Task<ShellEvent> ShellChannel::next_event() {
    return shell_->next_event();
}

void ShellChannel::send(ByteView data) {
    shell_->send(data);
}

std::size_t ShellChannel::unsent_bytes() const {
    return shell_->unsent_bytes();
}

Task<> ShellChannel::flushed() const {
    return shell_->flushed();
}

void ShellChannel::send_eof() {
    shell_->send_eof();
}

void ShellChannel::resize(std::uint16_t columns, std::uint16_t rows) {
    shell_->resize(columns, rows);
}

Task<SshResult<ShellChannel>> open_shell_channel(SshConnection connection, std::string terminal_type,
                                                 std::uint16_t columns, std::uint16_t rows) {
    auto lease = std::make_unique<ChannelLease>(connection.multiplexer(), "session", ByteView());
    lease->state().keeps_error_stream = true;
    const auto refusal = BRISVANE_CO_TRY(co_await lease->opened());
    if (refusal) co_return fail(SshError{SshError::SessionRefused{*refusal}});

    BRISVANE_CO_TRY(
        co_await request(*lease, "pty-req", fields(terminal_type, columns, rows, 0, 0, terminal_modes())));
    BRISVANE_CO_TRY(co_await request(*lease, "shell", {}));
    co_return ShellChannel(std::move(lease));
}

}  // namespace brisvane::ssh
