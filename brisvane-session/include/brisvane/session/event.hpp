#pragma once

#include <optional>
#include <string>
#include <variant>

#include "brisvane/record/log_file.hpp"
#include "brisvane/session/command.hpp"
#include "brisvane/session/prompt.hpp"
#include "brisvane/ssh/algorithms.hpp"
#include "brisvane/ssh/forward/error.hpp"
#include "brisvane/ssh/sftp/listing.hpp"
#include "brisvane/telnet/error.hpp"
#include "brisvane/term/output.hpp"

namespace brisvane::session {

enum class TransportKind : std::uint8_t { Ssh, Telnet, TelnetViaSsh };

/// Why a session ended.
struct SessionEnd {
    /// The shell exited, or the Telnet host closed the connection.
    struct ShellClosed {
        std::optional<std::uint32_t> exit_status;
        std::optional<std::string> exit_signal;
    };
    struct ConnectionEnded {
        ssh::DisconnectReason reason;
    };
    struct UnencryptedDeclined {};
    struct UserDisconnected {};

    /// The two errors are failures to connect.
    std::variant<ShellClosed, ConnectionEnded, ssh::SshError, telnet::TelnetError, UnencryptedDeclined,
                 UserDisconnected>
        value;
};

/// What a session tells the user interface.
namespace event {

struct Prompt {
    PromptRequest request;
};
/// The server's notice before the login, safe to show.
struct Banner {
    std::string text;
};
struct Connected {
    /// Those of the SSH connection, if there is one.
    std::optional<ssh::ConnectionDetails> details;
    TransportKind transport = TransportKind::Ssh;
};

// These three are dropped when the user interface has fallen behind.
using term::Bell;
using term::ClipboardStore;
using term::Title;

/// Answered by `command::PasteAnswer`. A newer one takes the place of an unanswered one.
struct ConfirmPaste {
    std::uint64_t paste_id = 0;
    /// The lines as the server would get them.
    std::string text;
};
struct LogStarted {
    LogKind kind;
    Path path;
};
struct LogStopped {
    LogKind kind;
    Path path;
    std::optional<record::LogFileError> error;
};
struct LogStartFailed {
    LogKind kind;
    record::LogFileError error;
};
struct ForwardFailed {
    ssh::ForwardSpec spec;
    ssh::ForwardStartError error;
};
/// Answered by `command::AnswerOverwrite`.
struct OverwriteQuestion {
    std::uint64_t transfer_id = 0;
    /// The file that exists, safe to show.
    std::string path;
};
struct RemoteListing {
    /// As it was asked for.
    std::optional<std::string> path;
    Result<ssh::RemoteListing, TransferFailure> result;
};
/// The key that the user accepted is trusted for this connection only.
struct HostKeyNotSaved {
    ssh::PresentedHostKey key;
    ssh::KnownHostsError error;
};
/// Always the last event.
struct Ended {
    SessionEnd reason;
};

}  // namespace event

using SessionEvent =
    std::variant<event::Prompt, event::Banner, event::Connected, event::Title, event::Bell,
                 event::ClipboardStore, event::ConfirmPaste, event::LogStarted, event::LogStopped,
                 event::LogStartFailed, event::ForwardFailed, event::OverwriteQuestion, event::RemoteListing,
                 event::HostKeyNotSaved, event::Ended>;

}  // namespace brisvane::session
