#pragma once

#include <optional>
#include <string>
#include <variant>

#include "brisvane/session/transfer_list.hpp"
#include "brisvane/ssh/forward/spec.hpp"
#include "brisvane/term/options.hpp"

namespace brisvane::session {

enum class LogKind : std::uint8_t { TextLog, Recording };
enum class LogMode : std::uint8_t { Text, TextWithTimeStamps, Raw };

/// Where a log or a recording goes.
struct FileRequest {
    Path directory;
    /// A template.
    std::string file_name;
};

struct LogRequest {
    FileRequest file;
    LogMode mode = LogMode::Text;
};

using RecordingRequest = FileRequest;

/// What the user interface asks of a session. While it connects, input of every kind is dropped, and logs,
/// recordings, forwards and transfers wait. An id that names nothing is ignored.
namespace command {

/// Encoded keys and reports.
struct Input {
    Bytes bytes;
};
/// Sent at once, or after `event::ConfirmPaste` has been answered.
struct Paste {
    std::string text;
};
struct PasteAnswer {
    std::uint64_t paste_id = 0;
    bool go_ahead = false;
};
struct Resize {
    term::GridSize size;
    term::CellPixels cell;
};
struct ApplySettings {
    term::TerminalSettings settings;
};
struct StartLog {
    LogRequest request;
};
struct StopLog {};
struct StartRecording {
    RecordingRequest request;
};
struct StopRecording {};
struct AddForward {
    ssh::ForwardSpec spec;
};
struct RemoveForward {
    std::uint64_t forward_id = 0;
};
struct StartTransfer {
    TransferRequest request;
};
struct CancelTransfer {
    std::uint64_t transfer_id = 0;
};
struct AnswerOverwrite {
    std::uint64_t transfer_id = 0;
    ssh::ReplaceAnswer answer = ssh::ReplaceAnswer::Cancel;
};
struct ClearFinishedTransfers {};
/// Answered by `event::RemoteListing`.
struct ListRemoteFolder {
    /// Absent for the home folder.
    std::optional<std::string> path;
};
/// Telnet only.
struct SendBreak {};
struct Disconnect {};

}  // namespace command

using SessionCommand =
    std::variant<command::Input, command::Paste, command::PasteAnswer, command::Resize,
                 command::ApplySettings, command::StartLog, command::StopLog, command::StartRecording,
                 command::StopRecording, command::AddForward, command::RemoveForward, command::StartTransfer,
                 command::CancelTransfer, command::AnswerOverwrite, command::ClearFinishedTransfers,
                 command::ListRemoteFolder, command::SendBreak, command::Disconnect>;

}  // namespace brisvane::session
