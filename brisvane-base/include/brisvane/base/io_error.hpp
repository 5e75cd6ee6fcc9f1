#pragma once

#include <optional>
#include <string>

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

inline std::string describe(const IoError& error) {
    return error.message;
}

template <class T>
using IoResult = Result<T, IoError>;

}  // namespace brisvane
