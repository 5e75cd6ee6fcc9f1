#pragma once

#include <optional>
#include <string>

#include "brisvane/ssh/keys/keygen.hpp"
#include "command.hpp"

namespace brisvane::cli {

struct KeygenOptions {
    ssh::KeygenKeyType type = ssh::KeygenKeyType::EcdsaP384;
    std::string comment;
    std::optional<std::string> file;
    bool ask_passphrase = true;
};

/// Reads `[-t TYPE] [-b BITS] [-C COMMENT] [-f FILE] [--no-passphrase]`.
Result<KeygenOptions, std::string> parse_keygen_args(Arguments arguments);

/// The keygen command: a new key pair, with its passphrase asked for on the console.
ExitStatus run_keygen(Arguments arguments);

}  // namespace brisvane::cli
