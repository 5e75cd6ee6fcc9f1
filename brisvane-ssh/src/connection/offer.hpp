#pragma once

#include <string>
#include <vector>

#include "brisvane/base/bytes.hpp"
#include "brisvane/ssh/error.hpp"

namespace brisvane::ssh {

using NameList = std::vector<std::string>;

/// The names between the commas of a server's list, safe to show.
NameList parse_name_list(std::string_view text);

/// The algorithms that we offer, each kind in order of preference.
struct Offer {
    NameList key_exchanges;
    NameList host_keys;
    NameList ciphers;
    NameList macs;
    bool requires_post_quantum = false;
};

/// The algorithms for `stored_key_types` come first, so that a known host with several keys does not look
/// changed.
Offer make_offer(bool require_post_quantum, bool compatibility, const NameList& stored_key_types);

/// Fails if the server's KEXINIT message has some kind of algorithm of which we offer none.
SshResult<void> check_common_algorithms(const Offer& offer, ByteView server_init);

}  // namespace brisvane::ssh
