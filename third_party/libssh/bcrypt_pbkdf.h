/* The key derivation of OpenSSH's key files, which the static libssh holds but does not publish. */

#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Fills `key`, which is at most 1024 bytes long. Returns 0, or -1 on failure. */
int brisvane_bcrypt_pbkdf(const char* passphrase, size_t passphrase_size, const uint8_t* salt,
                          size_t salt_size, uint8_t* key, size_t key_size, unsigned rounds);

#ifdef __cplusplus
}
#endif
