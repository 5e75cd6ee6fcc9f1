/*
 * Builds the lists of algorithms that we offer and tests them against a server's KEXINIT message.
 * The order in `make_offer` is the order of preference, and the check looks for our first name
 * that the server has too, for each kind and direction. It reports only success or the first
 * failure, not what was agreed. The multiplexer repeats it with the same `Offer` when the server
 * starts another key exchange.
 */
#include "connection/offer.hpp"

#include <algorithm>

#include "brisvane/base/sanitize.hpp"
#include "brisvane/base/text.hpp"
#include "brisvane/ssh/algorithms.hpp"
#include "connection/message.hpp"

namespace brisvane::ssh {

namespace {

constexpr std::size_t COOKIE_BYTES = 16;

void add(NameList& list, std::initializer_list<const char*> names) {
    list.insert(list.end(), names.begin(), names.end());
}

// Moves the algorithms of stored keys to the front and otherwise keeps the order. With `ssh-rsa`
// stored, the two `rsa-sha2` names come first, then `ssh-ed25519` and the three ECDSA names.
NameList host_key_algorithms(const NameList& stored_key_types) {
    NameList stored;
    NameList others;
    for (const std::string name : {"ssh-ed25519", "ecdsa-sha2-nistp256", "ecdsa-sha2-nistp384",
                                   "ecdsa-sha2-nistp521", "rsa-sha2-512", "rsa-sha2-256"}) {
        // An RSA key is of type `ssh-rsa` whichever hash signs with it, so both names must be
        // looked up under that type.
        const std::string key_type = name.starts_with("rsa-") ? "ssh-rsa" : name;
        (std::ranges::count(stored_key_types, key_type) > 0 ? stored : others).push_back(name);
    }
    stored.insert(stored.end(), others.begin(), others.end());
    return stored;
}

/// Our first choice among those that the server has too.
SshResult<std::string> agree(AlgorithmKind kind, const NameList& ours, const NameList& theirs) {
    const auto common = std::ranges::find_first_of(ours, theirs);
    if (common == ours.end()) return fail(SshError{SshError::NoCommonAlgorithm{kind, ours, theirs}});
    return *common;
}

}  // namespace

bool is_post_quantum(std::string_view key_exchange) {
    return std::ranges::count(POST_QUANTUM_KEX, key_exchange) > 0;
}

NameList parse_name_list(std::string_view text) {
    const std::string safe = sanitize_remote_line(text);
    NameList names;
    for (const std::string_view name : split(safe, ',')) {
        // An empty list or a doubled comma leaves empty pieces: `a,,b` gives `a` and `b`.
        if (!name.empty()) names.emplace_back(name);
    }
    return names;
}

Offer make_offer(bool require_post_quantum, bool compatibility, const NameList& stored_key_types) {
    Offer offer{
        .key_exchanges = {POST_QUANTUM_KEX.begin(), POST_QUANTUM_KEX.end()},
        .host_keys = host_key_algorithms(stored_key_types),
        .ciphers = {"aes256-gcm@openssh.com", "aes128-gcm@openssh.com", "chacha20-poly1305@openssh.com"},
        // Only AES-CTR uses a MAC, but the list may not be empty.
        .macs = {"hmac-sha2-256-etm@openssh.com", "hmac-sha2-512-etm@openssh.com", "hmac-sha2-256",
                 "hmac-sha2-512"},
        .requires_post_quantum = require_post_quantum,
    };
    // The classical exchanges follow the post-quantum ones, so they serve only servers that lack
    // those. Requiring post-quantum overrides `compatibility` here, but not for the ciphers below.
    if (!require_post_quantum) {
        add(offer.key_exchanges, {"curve25519-sha256", "curve25519-sha256@libssh.org", "ecdh-sha2-nistp256",
                                  "ecdh-sha2-nistp384", "ecdh-sha2-nistp521"});
        if (compatibility)
            add(offer.key_exchanges, {"diffie-hellman-group16-sha512", "diffie-hellman-group14-sha256"});
    }
    if (compatibility) add(offer.ciphers, {"aes256-ctr", "aes192-ctr", "aes128-ctr"});
    return offer;
}

SshResult<void> check_common_algorithms(const Offer& offer, ByteView server_init) {
    ByteReader reader(server_init);
    reader.bytes(COOKIE_BYTES);
    const auto next = [&] { return parse_name_list(reader.string()); };
    NameList key_exchanges = next();
    const NameList host_keys = next();
    // Braces evaluate from left to right, so index 0 is client to server and index 1 the other
    // direction, as in the message.
    const std::array ciphers{next(), next()};
    const std::array macs{next(), next()};
    const std::array compressions{next(), next()};
    if (!reader.ok()) return bad_message(MessageType::KeyExchangeInit);

    // These announce features and are no key exchanges.
    std::erase_if(key_exchanges, [](const std::string& name) {
        return name.starts_with("ext-info-") || name.starts_with("kex-strict-");
    });
    // Tested before the general agreement, which would report such a server as merely having no
    // common algorithm. `check_rekey_offer` depends on this distinct error.
    if (offer.requires_post_quantum && std::ranges::none_of(key_exchanges, is_post_quantum)) {
        return fail(SshError{SshError::PostQuantumUnsupported{key_exchanges}});
    }
    BRISVANE_TRY(agree(AlgorithmKind::KeyExchange, offer.key_exchanges, key_exchanges));
    BRISVANE_TRY(agree(AlgorithmKind::HostKey, offer.host_keys, host_keys));
    for (std::size_t direction = 0; direction < ciphers.size(); ++direction) {
        const std::string cipher =
            BRISVANE_TRY(agree(AlgorithmKind::Cipher, offer.ciphers, ciphers[direction]));
        // The GCM and ChaCha20-Poly1305 ciphers authenticate the data themselves, so with them the
        // MAC lists need have nothing in common.
        if (cipher.ends_with("-ctr")) BRISVANE_TRY(agree(AlgorithmKind::Mac, offer.macs, macs[direction]));
        BRISVANE_TRY(agree(AlgorithmKind::Compression, {"none"}, compressions[direction]));
    }
    return {};
}

}  // namespace brisvane::ssh
