/*
 * Makes libssh host keys that are freed with their last owner and sets algorithm lists on a
 * session; a failure in either ends the program, so callers have no error to handle.
 */
#pragma once

#include <memory>

#include "brisvane/base/result.hpp"
#include "server_keys.h"

namespace brisvane::ssh {

using HostKey = std::shared_ptr<ssh_key_struct>;

inline HostKey generate_host_key(ssh_keytypes_e type) {
    ssh_key key = nullptr;
    if (ssh_pki_generate_key(type, nullptr, &key) != SSH_OK) fatal("cannot generate a host key");
    return {key, ssh_key_free};
}

/// An empty list leaves the option as it is.
inline void set_algorithms(ssh_session session, ssh_options_e option, const std::string& names) {
    if (!names.empty() && ssh_options_set(session, option, names.c_str()) != SSH_OK)
        fatal(ssh_get_error(session));
}

}  // namespace brisvane::ssh
