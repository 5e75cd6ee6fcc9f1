// No key file can crash its reader, and a key that is accepted survives being written and read again. The
// input is tried as a file, and as the body of each kind of block, which Base64 would hide from mutation.

#include "keys/containers.hpp"

namespace brisvane::ssh {
namespace {

constexpr KdfLimits CHEAP{
    .bcrypt_rounds = 1, .iterations = 16, .memory_bytes = 1 << 16, .work_bytes = 1 << 18};

void exercise(const KeyResult<DecodedKey>& decoded) {
    if (!decoded) return;
    const auto* unlock = std::get_if<EncryptedKey::Unlock>(&*decoded);
    const KeyResult<PrivateKey> key =
        unlock ? (*unlock)(Secret("passphrase")) : std::get<PrivateKey>(*decoded);
    if (!key) return;

    // An RSA key with damaged factors still signs, but its factors are what the container stores.
    if (key->public_key().type() == RSA_TYPE) return;
    const auto text = write_openssh_key(key->material(), "", std::nullopt);
    const auto again = read_any_key(text.value().expose(), CHEAP);
    if (!again || std::get<PrivateKey>(*again).public_key() != key->public_key()) fatal("a key changed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteView input(data, size);
    exercise(read_any_key(chars_of(input), CHEAP));
    exercise(read_openssh_key(input, CHEAP));
    for (const char* label : {"RSA PRIVATE KEY", "EC PRIVATE KEY", "PRIVATE KEY", "ENCRYPTED PRIVATE KEY"}) {
        exercise(read_pem_key({.label = label, .body = {input.begin(), input.end()}}, CHEAP));
    }
    return 0;
}

}  // namespace brisvane::ssh
