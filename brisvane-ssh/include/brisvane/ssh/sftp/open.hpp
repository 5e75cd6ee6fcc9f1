#pragma once

#include <memory>

#include "brisvane/ssh/connection.hpp"
#include "brisvane/ssh/sftp/session.hpp"

namespace brisvane::ssh {

/// Starts an SFTP session on a new channel of the connection.
Task<SftpResult<SftpHandle>> open_sftp_session(SshConnection connection, SftpTimeLimits limits = {});

/// Keeps the one SFTP session that a connection's transfers and listings share. Copies share the slot, which
/// may be made anywhere but is used and dropped on the connection's strand.
class SftpSlot {
public:
    SftpSlot();

private:
    friend Task<SftpResult<SftpHandle>> open_transfer_sftp(SftpSlot slot, SshConnection connection);
    friend Task<> settle_transfer_sftp(SftpSlot slot);

    struct State;
    std::shared_ptr<State> state_;
};

/// The slot's session, which is opened first if there is none. Callers that come meanwhile wait for that
/// opening. The slot itself forgets a session that has ended, so after `SessionEnded` just call this again.
Task<SftpResult<SftpHandle>> open_transfer_sftp(SftpSlot slot, SshConnection connection);

/// Waits, within the clean-up limit, until the slot's session, if it has one, has answered every request:
/// what a cancelled transfer asked to be cleared away has then gone before the connection does.
Task<> settle_transfer_sftp(SftpSlot slot);

}  // namespace brisvane::ssh
