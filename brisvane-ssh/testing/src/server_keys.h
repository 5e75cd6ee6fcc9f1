#pragma once

#include <libssh/libssh.h>

#ifdef __cplusplus
extern "C" {
#endif

/// Makes the session a server's, with a copy of this Ed25519 or ECDSA key in place of the last of its type.
void brisvane_serve_with_key(ssh_session session, ssh_key key);

/// Makes the next message that the session sends start a re-key.
void brisvane_wear_out_keys(ssh_session session);

#ifdef __cplusplus
}
#endif
