/*
 * Turns the text of a known hosts file into numbered lines with their fields. `parse_known_hosts`
 * cuts the text at line breaks, and `parse_line` takes marker, hosts, key type and key from the
 * front of each line, dropping lines that hold no usable entry. The results point into the text,
 * which must outlive them. Keys are decoded only when `key()` is called, so a line with a damaged
 * key is still returned.
 */
#include "known_hosts/parse.hpp"

#include "brisvane/base/encoding.hpp"
#include "brisvane/base/text.hpp"
#include "brisvane/base/utf8.hpp"
#include "keys/key_types.hpp"

namespace brisvane::ssh {
namespace {

std::string_view take_field(std::string_view& rest) {
    constexpr std::string_view BLANKS = " \t\r";
    // A rest of nothing but blanks gives `npos`, which the minimum turns into its whole length, so
    // the field comes out empty.
    rest.remove_prefix(std::min(rest.find_first_not_of(BLANKS), rest.size()));
    const std::string_view field = rest.substr(0, rest.find_first_of(BLANKS));
    rest.remove_prefix(field.size());
    return field;
}

std::optional<KnownHostsLine> parse_line(std::uint64_t number, std::string_view text) {
    // The mark is skipped only for reading the fields; `text` keeps it, so its length still
    // matches the bytes in the file.
    std::string_view rest = without_byte_order_mark(text);
    KnownHostsLine line{.number = number, .text = text, .host_field = take_field(rest)};
    if (line.host_field.starts_with('#')) return std::nullopt;
    if (line.host_field.starts_with('@')) {
        if (line.host_field == "@revoked") {
            line.marker = KnownHostsMarker::Revoked;
        } else if (line.host_field == "@cert-authority") {
            line.marker = KnownHostsMarker::CertificateAuthority;
        } else {
            return std::nullopt;
        }
        line.host_field = take_field(rest);
    }
    line.key_type = take_field(rest);
    line.encoded_key = take_field(rest);

    // A key of SSH 1 begins with its size. Such a leftover must not make its host look changed.
    const bool is_ssh1_key = parse_integer<unsigned>(line.key_type).has_value();
    // The key is the last field needed, so this also drops blank and cut-off lines.
    if (line.encoded_key.empty() || is_ssh1_key || !is_valid_utf8(text)) return std::nullopt;
    return line;
}

}  // namespace

std::optional<PublicKey> KnownHostsLine::key() const {
    const auto blob = base64_decode(encoded_key);
    auto key = blob ? PublicKey::from_blob(*blob) : std::nullopt;
    // `from_blob` lets unknown types through with their fields unchecked, so they are turned away
    // here.
    if (key && !is_known_key_type(key->type())) return std::nullopt;
    return key;
}

std::vector<KnownHostsLine> parse_known_hosts(std::string_view content) {
    std::vector<KnownHostsLine> lines;
    for (std::uint64_t number = 1; !content.empty(); ++number) {
        const std::string_view text = content.substr(0, content.find('\n'));
        // The last line may have no line break to remove.
        content.remove_prefix(std::min(text.size() + 1, content.size()));
        // Skipped lines use up a number too, so numbers match the file as an editor shows it.
        if (const auto line = parse_line(number, text)) lines.push_back(*line);
    }
    return lines;
}

}  // namespace brisvane::ssh
