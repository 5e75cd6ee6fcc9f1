#pragma once

// This header is a library of its own, brisvane::destination, because the console program uses it too.

#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "brisvane/config/saved_workspace.hpp"
#include "brisvane/ssh/client.hpp"

namespace brisvane::session {

/// An SSH server that the user typed rather than saved, as the saved workspace keeps it. What is absent is
/// filled in when connecting.
using Destination = config::SavedContent::Destination;

/// What is wrong with the arguments that name a connection.
struct DestinationError {
    struct UnknownOption {
        std::string argument;
    };
    struct MissingValue {
        std::string option;
    };
    struct InvalidPort {
        std::string value;
    };
    struct MissingHost {};
    struct UnexpectedArgument {
        std::string argument;
    };
    struct EmptyUser {
        std::string target;
    };
    struct InvalidHost {
        std::string host;
    };
    // Only the console program's forward and cp commands meet the rest.
    struct InvalidForward {
        std::string option;
        std::string forward;
        std::string reason;
    };
    struct NoForward {};
    struct CopyNeedsSourceAndTarget {};
    struct CopyNeedsOneServer {};
    struct CopyServerMismatch {
        std::string argument;
    };

    std::variant<UnknownOption, MissingValue, InvalidPort, MissingHost, UnexpectedArgument, EmptyUser,
                 InvalidHost, InvalidForward, NoForward, CopyNeedsSourceAndTarget, CopyNeedsOneServer,
                 CopyServerMismatch>
        value;
};

std::string describe(const DestinationError& error);

/// Reads `[-p PORT] [-l USER] [-i IDENTITY]... [--require-pq] [--compat] [--] [USER@]HOST`, with the options
/// on either side of the host. No port is ever split off the host.
Result<Destination, DestinationError> parse_connect_args(std::span<const std::string> arguments);

/// Whether the argument is one of those options, and has its value in the next one.
bool takes_next_argument(std::string_view argument);

/// A port from 1 to 65535, written in digits only.
std::optional<std::uint16_t> parse_port(std::string_view text);

/// The first of USER, USERNAME and LOGNAME that is set and not empty.
std::optional<std::string> local_user_name();

/// id_ed25519, id_ecdsa and id_rsa in the user's .ssh folder; none if that is not known.
std::vector<Path> usual_identity_files();
/// Those of them that are files.
std::vector<Path> default_identity_files();

/// The destination names no user, and neither does the environment.
struct NoUserName {};

std::string describe(NoUserName error);

/// How to connect to the destination, with every method of authentication and the defaults filled in.
Result<ssh::SshConnectConfig, NoUserName> connect_config_from_destination(const Destination& destination);

/// The program's own known hosts file, in `config_dir`, and the user's OpenSSH one.
ssh::KnownHostsFiles known_hosts_locations(const Path& config_dir);

}  // namespace brisvane::session
