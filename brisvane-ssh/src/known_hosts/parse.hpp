#pragma once

// The lines of a known hosts file: "[@marker] hosts key-type Base64 [comment]".

#include <optional>
#include <string_view>
#include <vector>

#include "brisvane/ssh/known_hosts.hpp"

namespace brisvane::ssh {

/// A line that holds a key. Its views point into the file's content.
struct KnownHostsLine {
    /// From 1.
    std::uint64_t number = 0;
    /// Without its line feed.
    std::string_view text;
    KnownHostsMarker marker = KnownHostsMarker::None;
    std::string_view host_field;
    std::string_view key_type;
    std::string_view encoded_key;

    /// Nothing when the key is damaged or of an unknown type.
    [[nodiscard]] std::optional<PublicKey> key() const;
};

/// The lines that hold keys. Comments and lines that are blank, malformed or not UTF-8 are left out.
std::vector<KnownHostsLine> parse_known_hosts(std::string_view content);

inline bool is_hashed_host_field(std::string_view host_field) {
    return host_field.starts_with('|');
}

/// Whether a line speaks of this host. A revocation for the bare name holds on every port.
bool names_host(KnownHostsMarker marker, std::string_view host_field, std::string_view host,
                std::uint16_t port);

}  // namespace brisvane::ssh
