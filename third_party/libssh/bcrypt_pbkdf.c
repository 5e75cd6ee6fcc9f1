#include "bcrypt_pbkdf.h"

/* libssh's headers need this order. */
/* clang-format off */
#include "config.h"
#include "libssh/priv.h"
#include "libssh/pki_priv.h"
/* clang-format on */

int brisvane_bcrypt_pbkdf(const char* passphrase, size_t passphrase_size, const uint8_t* salt,
                          size_t salt_size, uint8_t* key, size_t key_size, unsigned rounds) {
    return bcrypt_pbkdf(passphrase, passphrase_size, salt, salt_size, key, key_size, rounds);
}
