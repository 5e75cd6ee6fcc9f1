#pragma once

// The libraries' errors in the language in force. The English wording is each library's own `describe`.
// What the system or a server said is inserted as it is.

#include <string>

#include "brisvane/base/io_error.hpp"
#include "brisvane/ssh/sftp/transfer_status.hpp"

namespace brisvane::config {
struct ConfigError;
struct Issue;
}  // namespace brisvane::config

namespace brisvane::record {
struct FileNameTemplateError;
struct LogFileError;
struct RecordingDamage;
struct RecordingError;
}  // namespace brisvane::record

namespace brisvane::telnet {
struct TelnetError;
}

namespace brisvane::ssh {
struct ChannelOpenFailureReason;
struct DisconnectReason;
struct ForwardConnectionError;
struct ForwardStartError;
struct KeyFileError;
struct KeygenError;
struct KeygenFormError;
struct KnownHostsError;
struct SftpError;
struct SshError;
}  // namespace brisvane::ssh

namespace brisvane::session {
struct BackgroundLoadError;
struct DestinationError;
struct PasteFilesError;
struct TargetError;
struct TransferFailure;
}  // namespace brisvane::session

namespace brisvane::app::text {

/// The system's own texts stay as they are; those that this program words are translated.
std::string error_text(const IoError& error);

std::string error_text(const config::ConfigError& error);
/// What is wrong, without the key: a phrase to follow the name of a field.
std::string issue_text(const config::Issue& issue);
/// The same after the issue's key path.
std::string error_text(const config::Issue& issue);

std::string error_text(const record::FileNameTemplateError& error);
std::string error_text(const record::LogFileError& error);
std::string error_text(const record::RecordingError& error);
std::string error_text(const record::RecordingDamage& damage);

std::string error_text(const telnet::TelnetError& error);
std::string error_text(const ssh::SshError& error);
std::string error_text(const ssh::DisconnectReason& reason);
std::string error_text(const ssh::ChannelOpenFailureReason& reason);

std::string error_text(const ssh::KeyFileError& error);
std::string error_text(const ssh::KeygenError& error);
std::string error_text(const ssh::KeygenFormError& error);
std::string error_text(const ssh::KnownHostsError& error);

std::string error_text(const ssh::ForwardStartError& error);
std::string error_text(const ssh::ForwardConnectionError& error);

std::string error_text(const ssh::SftpError& error);
std::string error_text(const ssh::SkipReason& reason);

std::string error_text(const session::BackgroundLoadError& error);
std::string error_text(const session::DestinationError& error);
std::string error_text(const session::PasteFilesError& error);
std::string error_text(const session::TargetError& error);
std::string error_text(const session::TransferFailure& failure);

}  // namespace brisvane::app::text
