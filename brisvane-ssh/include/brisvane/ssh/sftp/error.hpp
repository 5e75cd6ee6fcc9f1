#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <variant>

#include "brisvane/base/io_error.hpp"
#include "brisvane/base/path.hpp"

namespace brisvane::ssh {

/// What a server's failure status means. Callers test this, never the message.
enum class StatusClass { NotFound, PermissionDenied, Unsupported, Other };

/// Why a source cannot be copied under its name.
enum class NameReason { NoFileName, NotLocalName, NoOwnName, NestedTooDeeply };

/// Why an SFTP operation or a transfer failed. Its names and messages are already safe to show.
struct SftpError {
    struct NoSftp {};
    struct SessionEnded {};
    /// The source's size at the end of the copy is not the one it had when the transfer began.
    struct SizeChangedWhileCopied {
        std::string name;
        bool shrank = false;
    };
    struct Timeout {};
    struct Status {
        std::string name;
        std::string message;
        StatusClass status_class;
    };
    /// The server broke the rules of SFTP.
    struct Protocol {
        enum class What : std::uint8_t {
            /// `number` is the version that the server speaks.
            OtherVersion,
            /// `number` is the size of request that the server allows.
            RequestsTooSmall,
            DataBeforeAccepted,
            UnexpectedReply,
            NotOneName,
            MoreDataThanAsked,
            FileHandlesUsedUp,
            DirectoryHandlesUsedUp,
        };
        What what;
        std::uint64_t number = 0;
    };
    struct LocalIo {
        std::string name;
        std::string message;
        IoErrorKind kind;
    };
    struct TooManyEntries {
        std::string name;
        std::uint64_t limit;
    };
    struct NeedsRecursive {
        std::string name;
    };
    struct NotADirectory {
        std::string name;
    };
    struct DirectoryInTheWay {
        std::string name;
    };
    struct BadName {
        std::string name;
        NameReason reason;
    };
    struct Cancelled {};

    using Cause =
        std::variant<NoSftp, SessionEnded, SizeChangedWhileCopied, Timeout, Status, Protocol, LocalIo,
                     TooManyEntries, NeedsRecursive, NotADirectory, DirectoryInTheWay, BadName, Cancelled>;

    /// Each case is an error as it stands: `return fail(SftpError::Timeout{});`.
    template <class Case>
        requires(!std::same_as<Case, SftpError> && std::constructible_from<Cause, Case>)
    SftpError(Case which) : cause(std::move(which)) {}  // NOLINT(google-explicit-constructor)

    template <class Case>
    [[nodiscard]] bool is() const {
        return std::holds_alternative<Case>(cause);
    }

    /// Whether the server said that the path does not exist.
    [[nodiscard]] bool is_not_found() const {
        const auto* status = std::get_if<Status>(&cause);
        return status != nullptr && status->status_class == StatusClass::NotFound;
    }

    Cause cause;
};

template <class T>
using SftpResult = Result<T, SftpError>;

std::string describe(NameReason reason);
/// Such as "an unexpected reply".
std::string describe(const SftpError::Protocol& error);
std::string describe(const SftpError& error);

/// The `LocalIo` error for a failure at a local path.
SftpError local_io_error_for_name(const Path& path, const IoError& error);

}  // namespace brisvane::ssh
