#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "brisvane/base/result.hpp"

namespace brisvane {

/// What went wrong, in terms that mean the same on every system.
enum class IoErrorKind {
    NotFound,
    PermissionDenied,
    AlreadyExists,
    NotADirectory,
    IsADirectory,
    DirectoryNotEmpty,
    StorageFull,
    ConnectionRefused,
    ConnectionReset,
    ConnectionAborted,
    NotConnected,
    HostUnreachable,
    NetworkUnreachable,
    AddressInUse,
    AddressNotAvailable,
    BrokenPipe,
    TimedOut,
    Interrupted,
    InvalidInput,
    InvalidData,
    UnexpectedEof,
    Unsupported,
    Other,
};

/// A failed file, socket or stream operation.
struct IoError {
    IoErrorKind kind = IoErrorKind::Other;
    /// The whole text; for a system error it reads "{message} (os error {code})".
    std::string message;
    /// The system's own code, when the system reported the failure.
    std::optional<int> os_code;

    /// The error for an `errno`, `GetLastError` or `WSAGetLastError` value.
    static IoError from_os(int code);

    bool operator==(const IoError&) const = default;
};

/// The errors that this program words itself, not the system: the user interface translates them.
inline constexpr std::string_view CONNECTION_CLOSED_TEXT = "the connection is closed";
inline constexpr std::string_view CHANNEL_CLOSED_TEXT = "the channel is closed";
inline constexpr std::string_view UNEXPECTED_END_TEXT = "unexpected end of file";
inline constexpr std::string_view CONNECTION_ENDED_TEXT = "unexpected end of the connection";
inline constexpr std::string_view INVALID_HOST_NAME_TEXT = "invalid host name";
inline constexpr std::string_view PATH_HAS_NUL_TEXT = "the path contains a NUL character";
inline constexpr std::string_view IS_A_FOLDER_TEXT = "it is a folder, not a file";
inline constexpr std::string_view IS_A_LINK_TEXT = "it is a symbolic link";
inline constexpr std::string_view NOT_A_REGULAR_FILE_TEXT = "it is not a regular file";
inline constexpr std::string_view REPLACED_WHILE_OPENED_TEXT = "it was replaced while it was opened";
inline constexpr std::string_view SHORT_WRITE_TEXT = "failed to write whole buffer";
inline constexpr std::string_view LOCK_HELD_TEXT = "another program holds the lock";
inline constexpr std::string_view NO_RANDOM_BYTES_TEXT = "the system gives no random bytes";
/// Followed by the resolver's own text.
inline constexpr std::string_view HOST_LOOKUP_FAILED_TEXT = "cannot look up the host name: ";

inline std::string describe(const IoError& error) {
    return error.message;
}

template <class T>
using IoResult = Result<T, IoError>;

}  // namespace brisvane
