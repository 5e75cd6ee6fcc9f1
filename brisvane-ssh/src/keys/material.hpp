#pragma once

// Between the numbers that key files hold and the keys of OpenSSL. Numbers are big-endian and unsigned.

#include <openssl/bn.h>
#include <openssl/evp.h>

#include "brisvane/base/wire.hpp"
#include "brisvane/ssh/keys/key_file.hpp"
#include "keys/crypto.hpp"
#include "keys/key_types.hpp"

namespace brisvane::ssh {

using OpenSslKey = Owned<EVP_PKEY, EVP_PKEY_free>;
using Bignum = Owned<BIGNUM, BN_clear_free>;

template <class T>
using KeyResult = Result<T, KeyFileError::Problem>;

struct PrivateKey::Material {
    OpenSslKey key;
    PublicKey public_key;
};

/// The key, if it is of a supported type and size and its halves belong together. Null is `NotAKey`.
KeyResult<PrivateKey> adopt_key(OpenSslKey key);

struct RsaNumbers {
    ByteView modulus;
    ByteView public_exponent;
    ByteView private_exponent;
    ByteView p;
    ByteView q;
};

KeyResult<PrivateKey> make_ed25519_key(ByteView seed);
KeyResult<PrivateKey> make_ecdsa_key(const Curve& curve, ByteView point, ByteView scalar);
KeyResult<PrivateKey> make_rsa_key(const RsaNumbers& numbers);

/// The public half that a key file states in the clear, if we could use its private half.
KeyResult<PublicKey> supported_public_key(ByteView blob);

/// `key`, unless its public half is another than the file stated.
KeyResult<PrivateKey> require_public_half(KeyResult<PrivateKey> key, const PublicKey& stated);

/// A number in the form of SSH's `mpint`, without the length. Empty for null.
SecretBytes mpint(const BIGNUM* number);

/// The key's number that OpenSSL calls `name`, as an `mpint`.
SecretBytes key_number(const EVP_PKEY* key, const char* name);

}  // namespace brisvane::ssh
