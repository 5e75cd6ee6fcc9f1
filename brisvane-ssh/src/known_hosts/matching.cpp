// Which lines speak of a host, and which ones a search finds.

#include <algorithm>

#include <fmt/core.h>

#include "brisvane/base/encoding.hpp"
#include "brisvane/base/text.hpp"
#include "keys/crypto.hpp"
#include "known_hosts/parse.hpp"

namespace brisvane::ssh {
namespace {

constexpr std::uint16_t SSH_PORT = 22;

/// "|1|{salt}|{HMAC-SHA1 of the name}", both in Base64.
bool hashed_name_matches(std::string_view field, std::string_view name) {
    const auto parts = split(field, '|');
    // The field begins with "|", so the first of the four parts is the empty text before it.
    if (parts.size() != 4 || parts[1] != "1") return false;
    const auto salt = base64_decode(parts[2]);
    const auto digest = base64_decode(parts[3]);
    // The salt is the HMAC key and the name is the message. Only the exact name matches, so letter
    // case and port must be spelled as `known_hosts_name` does it.
    return salt && digest && equal_secrets(hmac("SHA1", *salt, bytes_of(name)), *digest);
}

// Only the latest "*" is ever given more of the name, so no pattern takes exponential time.
bool wildcard_matches(std::string_view pattern, std::string_view name) {
    std::size_t at = 0;
    std::size_t matched = 0;
    std::optional<std::size_t> after_star;
    std::size_t star_end = 0;
    while (matched < name.size()) {
        if (at < pattern.size() && pattern[at] == '*') {
            after_star = ++at;
            star_end = matched;
        } else if (at < pattern.size() && (pattern[at] == '?' || pattern[at] == name[matched])) {
            ++at;
            ++matched;
        } else if (after_star) {
            at = *after_star;
            matched = ++star_end;
        } else {
            return false;
        }
    }
    // The name is used up, so whatever remains of the pattern must match nothing, which only stars
    // can.
    return pattern.find_first_not_of('*', at) == std::string_view::npos;
}

std::optional<std::uint16_t> parse_port(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    return parse_integer<std::uint16_t>(text);
}

std::pair<std::string_view, std::uint16_t> host_and_port(std::string_view text) {
    // "[::1]:2222" gives "::1" and 2222.
    if (const std::size_t end = text.find("]:"); text.starts_with('[') && end != std::string_view::npos) {
        if (const auto port = parse_port(text.substr(end + 2))) return {text.substr(1, end - 1), *port};
    }
    // Exactly one colon is required, so a bare IPv6 address such as "::1" stays whole and gets
    // port 22.
    if (const auto parts = split(text, ':'); parts.size() == 2) {
        if (const auto port = parse_port(parts[1])) return {parts[0], *port};
    }
    return {text, SSH_PORT};
}

}  // namespace

std::string known_hosts_name(std::string_view host, std::uint16_t port) {
    return port == SSH_PORT ? to_ascii_lower(host) : fmt::format("[{}]:{}", to_ascii_lower(host), port);
}

// `name` must already be in lower case, as `known_hosts_name` gives it, because only the patterns
// are lowered here.
bool host_field_matches(std::string_view host_field, std::string_view name) {
    if (is_hashed_host_field(host_field)) return hashed_name_matches(host_field, name);

    const std::string patterns = to_ascii_lower(host_field);
    bool covered = false;
    for (const std::string_view pattern : split(patterns, ',')) {
        if (!pattern.starts_with('!')) {
            covered = covered || wildcard_matches(pattern, name);
        } else if (wildcard_matches(pattern.substr(1), name)) {
            // An exclusion wins wherever it stands: "*.example.org,!old.example.org" never covers
            // old.example.org.
            return false;
        }
    }
    return covered;
}

bool names_host(KnownHostsMarker marker, std::string_view host_field, std::string_view host,
                std::uint16_t port) {
    // A key revoked under the plain name is revoked on every port. An ordinary line for
    // "example.org" says nothing about port 2222.
    return host_field_matches(host_field, known_hosts_name(host, port)) ||
           (marker == KnownHostsMarker::Revoked && port != SSH_PORT &&
            host_field_matches(host_field, known_hosts_name(host, SSH_PORT)));
}

KnownHostsSearch::KnownHostsSearch(std::string_view text) : text_(trim(text)), lower_text_(to_lower(text_)) {
    std::tie(host_, port_) = host_and_port(text_);
}

bool KnownHostsSearch::matches(const KnownHostsEntry& entry) const {
    // Hosts and key types are found in any letter case, but fingerprints only as typed, since case
    // matters in Base64.
    const auto contains_text = [&](std::string_view shown) { return to_lower(shown).contains(lower_text_); };
    return text_.empty() || names_host(entry.marker, entry.host_field, host_, port_) ||
           (entry.hosts && std::ranges::any_of(*entry.hosts, contains_text)) ||
           contains_text(entry.key_type) || (entry.fingerprint && entry.fingerprint->contains(text_));
}

}  // namespace brisvane::ssh
