// clang-format off: libssh's private headers depend on this order.
#include "config.h"
#include "libssh/priv.h"
#include "libssh/crypto.h"
#include "libssh/session.h"
#include "server_keys.h"
// clang-format on

void brisvane_serve_with_key(ssh_session session, ssh_key key) {
    ssh_key* slot =
        ssh_key_type(key) == SSH_KEYTYPE_ED25519 ? &session->srv.ed25519_key : &session->srv.ecdsa_key;
    // The slot owns its key, so the old one is freed first; the caller still owns `key`.
    ssh_key_free(*slot);
    *slot = ssh_key_dup(key);
    session->server = 1;
}

void brisvane_wear_out_keys(ssh_session session) {
    struct ssh_cipher_struct* cipher = session->current_crypto->out_cipher;
    // The limit takes the old count and the count then passes it: at 5 blocks, the limit becomes 5
    // and the count 6.
    cipher->max_blocks = cipher->blocks++;
}
