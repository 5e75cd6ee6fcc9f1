/*
 * Opens SFTP sessions over SSH connections and lets transfers share one through a slot. The first
 * caller opens the session while later ones wait, then reuse it or, if the opening failed, try in
 * their turn. A session that has ended is dropped from the slot when the next caller asks for one.
 */
#include "brisvane/ssh/sftp/open.hpp"

#include "brisvane/base/async/wait_list.hpp"
#include "brisvane/base/scope_exit.hpp"

namespace brisvane::ssh {
namespace {

SftpError to_sftp_error(SubsystemError error) {
    switch (error) {
        case SubsystemError::NoChannel: return SftpError::SessionEnded{};
        case SubsystemError::Refused: return SftpError::NoSftp{};
        case SubsystemError::DataBeforeReply:
            return SftpError::Protocol{SftpError::Protocol::What::DataBeforeAccepted};
        case SubsystemError::TimedOut: return SftpError::Timeout{};
    }
    std::unreachable();
}

}  // namespace

Task<SftpResult<SftpHandle>> open_sftp_session(SshConnection connection, SftpTimeLimits limits) {
    auto channel = co_await open_subsystem_channel(std::move(connection), "sftp", limits.open);
    if (!channel) co_return fail(to_sftp_error(channel.error()));
    co_return co_await start_sftp_session(std::make_unique<SshChannel>(std::move(*channel)), limits);
}

struct SftpSlot::State {
    std::optional<SftpHandle> session;
    bool opening = false;
    WaitList opening_ended;

    /// Only a session that has itself ended is forgotten, never the one that has taken its place.
    void forget_transfer_sftp() {
        if (session && session->has_ended()) session.reset();
    }
};

SftpSlot::SftpSlot() : state_(std::make_shared<State>()) {}

Task<SftpResult<SftpHandle>> open_transfer_sftp(SftpSlot slot, SshConnection connection) {
    // `slot` is held by the coroutine itself, so its shared state outlives every wait below.
    SftpSlot::State& state = *slot.state_;
    while (state.opening) co_await state.opening_ended.wait();
    state.forget_transfer_sftp();
    if (state.session) co_return *state.session;
    if (connection.has_ended()) co_return fail(SftpError::SessionEnded{});

    // Nothing is awaited between the last check of `opening` and this line, so no waiter resumed
    // on the same thread can slip in between.
    state.opening = true;
    // Runs on failure too; otherwise `opening` would stay true and the waiters would never get on.
    const ScopeExit let_others_in([&state] {
        state.opening = false;
        state.opening_ended.wake_all();
    });
    auto opened = co_await open_sftp_session(std::move(connection));
    // Stored before the guard wakes the waiters, so that they find it.
    if (opened) state.session = *opened;
    co_return opened;
}

Task<> settle_transfer_sftp(SftpSlot slot) {
    // A copy, since the slot may change its session during the wait.
    const std::optional<SftpHandle> session = slot.state_->session;
    if (session) co_await session->settled();
}

}  // namespace brisvane::ssh
