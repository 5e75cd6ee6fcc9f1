/*
 * Turns an operating system's error code into an IoError. Boost first translates the native number
 * to a portable condition, which is then sorted into a kind, while the system's own message and
 * the raw number are kept for display.
 */
#include "brisvane/base/io_error.hpp"

#include <boost/system/error_code.hpp>
#include <fmt/core.h>

#include "brisvane/base/text.hpp"
#include "brisvane/base/utf8.hpp"

namespace brisvane {
namespace {

IoErrorKind kind_of(const boost::system::error_condition& condition) {
    namespace errc = boost::system::errc;
    // A native code without a portable counterpart keeps its own category. Its number could equal
    // an unrelated errc value, so it must not reach the switch.
    if (condition.category() != boost::system::generic_category()) return IoErrorKind::Other;
    switch (condition.value()) {
        case errc::no_such_file_or_directory: return IoErrorKind::NotFound;
        case errc::permission_denied:
        case errc::operation_not_permitted: return IoErrorKind::PermissionDenied;
        case errc::file_exists: return IoErrorKind::AlreadyExists;
        case errc::not_a_directory: return IoErrorKind::NotADirectory;
        case errc::is_a_directory: return IoErrorKind::IsADirectory;
        case errc::directory_not_empty: return IoErrorKind::DirectoryNotEmpty;
        case errc::no_space_on_device: return IoErrorKind::StorageFull;
        case errc::connection_refused: return IoErrorKind::ConnectionRefused;
        case errc::connection_reset: return IoErrorKind::ConnectionReset;
        case errc::connection_aborted: return IoErrorKind::ConnectionAborted;
        case errc::not_connected: return IoErrorKind::NotConnected;
        case errc::host_unreachable: return IoErrorKind::HostUnreachable;
        case errc::network_unreachable: return IoErrorKind::NetworkUnreachable;
        case errc::address_in_use: return IoErrorKind::AddressInUse;
        case errc::address_not_available: return IoErrorKind::AddressNotAvailable;
        case errc::broken_pipe: return IoErrorKind::BrokenPipe;
        case errc::timed_out: return IoErrorKind::TimedOut;
        case errc::interrupted: return IoErrorKind::Interrupted;
        case errc::invalid_argument: return IoErrorKind::InvalidInput;
        case errc::address_family_not_supported:
        case errc::function_not_supported:
        case errc::operation_not_supported: return IoErrorKind::Unsupported;
        default: return IoErrorKind::Other;
    }
}

}  // namespace

// On Linux, code 2 becomes NotFound with the message "No such file or directory (os error 2)".
IoError IoError::from_os(int code) {
    const boost::system::error_code error(code, boost::system::system_category());
    // The system's message may not be UTF-8 and may end in a line break, hence the repair and the
    // trim. The trimmed view points into a temporary string that lives until the formatted copy
    // has been made.
    return {kind_of(error.default_error_condition()),
            fmt::format("{} (os error {})", trim(lossy_utf8(error.message())), code), code};
}

}  // namespace brisvane
