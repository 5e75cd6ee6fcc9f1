/*
 * Turns SFTP errors into English text for the user. `describe` for an `SftpError` picks a sentence
 * by the error's cause, and for `BadName` and `Protocol` it appends a phrase from one of the
 * smaller overloads. `local_io_error_for_name` works at the other end and builds such an error
 * from a failed local operation.
 */
#include "brisvane/ssh/sftp/error.hpp"

#include <fmt/format.h>

#include "brisvane/base/match.hpp"
#include "brisvane/ssh/sftp/names.hpp"

namespace brisvane::ssh {

std::string describe(NameReason reason) {
    // These phrases follow a name and a colon, so they start in lower case and have no subject of
    // their own. There is no default, which lets a compiler warn of a reason without a case.
    switch (reason) {
        case NameReason::NoFileName: return "has no file name to copy under";
        case NameReason::NotLocalName: return "the name cannot be used for a local file";
        case NameReason::NoOwnName:
            return "has no name of its own to copy under; name the remote directory, or give the local "
                   "target's name";
        case NameReason::NestedTooDeeply: return "directories are nested too deeply";
    }
    // Reaching this is undefined behaviour, so a new reason needs its case above.
    std::unreachable();
}

std::string describe(const SftpError::Protocol& error) {
    using enum SftpError::Protocol::What;
    // `number` depends on `what`: it is a version for `OtherVersion` and a byte count for
    // `RequestsTooSmall`, and the other cases ignore it.
    switch (error.what) {
        case OtherVersion: return fmt::format("version {} instead of 3", error.number);
        case RequestsTooSmall:
            return fmt::format("the server allows requests of only {} bytes", error.number);
        case DataBeforeAccepted: return "data before the subsystem was accepted";
        case UnexpectedReply: return "an unexpected reply";
        case NotOneName: return "realpath gave not one name";
        case MoreDataThanAsked: return "more data than was asked for";
        case FileHandlesUsedUp: return "handle limit reached";
        case DirectoryHandlesUsedUp: return "Handle limit reached";
    }
    std::unreachable();
}

std::string describe(const SftpError& error) {
    using E = SftpError;
    // The lambdas that return a literal spell out `std::string`, as they would otherwise give a
    // `const char*` where the others give a string. Names are inserted as they are, so whoever
    // makes the error must escape them first.
    return match(
        error.cause, [](const E::NoSftp&) -> std::string { return "the server does not offer SFTP"; },
        [](const E::SessionEnded&) -> std::string { return "the SFTP session has ended"; },
        [](const E::SizeChangedWhileCopied& e) {
            return fmt::format("{} {} while it was copied", e.name, e.shrank ? "shrank" : "grew");
        },
        [](const E::Timeout&) -> std::string { return "the server did not answer in time"; },
        [](const E::Status& e) { return fmt::format("{}: {}", e.name, e.message); },
        [](const E::Protocol& e) {
            // Version 4 gives "the server answered in a way SFTP does not allow: version 4 instead
            // of 3".
            return fmt::format("the server answered in a way SFTP does not allow: {}", describe(e));
        },
        [](const E::LocalIo& e) { return fmt::format("{}: {}", e.name, e.message); },
        [](const E::TooManyEntries& e) {
            return fmt::format("{} lists more than {} entries", e.name, e.limit);
        },
        [](const E::NeedsRecursive& e) {
            return fmt::format("{} is a directory; copying it needs the recursive option", e.name);
        },
        [](const E::NotADirectory& e) { return fmt::format("{} exists and is not a directory", e.name); },
        [](const E::DirectoryInTheWay& e) {
            return fmt::format("{} is a directory and cannot be replaced by a file", e.name);
        },
        [](const E::BadName& e) { return fmt::format("{}: {}", e.name, describe(e.reason)); },
        [](const E::Cancelled&) -> std::string { return "the transfer was cancelled"; });
}

SftpError local_io_error_for_name(const Path& path, const IoError& error) {
    // The kind is kept beside the text so that callers can still tell failures apart; the system's
    // error code is not carried over.
    return SftpError::LocalIo{escape_local_path(path), error.message, error.kind};
}

}  // namespace brisvane::ssh
