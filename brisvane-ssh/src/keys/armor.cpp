#include "keys/armor.hpp"

#include <algorithm>
#include <vector>

#include <fmt/core.h>

#include "brisvane/base/encoding.hpp"
#include "brisvane/base/text.hpp"

namespace brisvane::ssh {
namespace {

constexpr std::string_view BEGIN = "-----BEGIN ";
constexpr std::string_view DASHES = "-----";
constexpr std::string_view DEK_INFO = "DEK-Info:";
constexpr std::size_t LINE_WIDTH = 70;

bool begins_private_key(std::string_view line) {
    return line.starts_with(BEGIN) && line.ends_with(" PRIVATE KEY-----");
}

std::string end_line(std::string_view label) {
    return fmt::format("-----END {}-----", label);
}

}  // namespace

std::optional<ArmoredKey> find_armored_key(std::span<const std::string_view> lines) {
    auto line = std::ranges::find_if(lines, begins_private_key, trim);
    if (line == lines.end()) return std::nullopt;
    ArmoredKey key{.label = trim(*line).substr(BEGIN.size())};
    key.label.remove_suffix(DASHES.size());

    const auto end = std::ranges::find(line, lines.end(), end_line(key.label), trim);
    if (end == lines.end()) return std::nullopt;
    for (++line; line != end && line->contains(':'); ++line) {
        const std::string_view header = trim(*line);
        if (header.starts_with(DEK_INFO)) key.dek_info = trim(header.substr(DEK_INFO.size()));
    }

    auto body = decode_base64_lines({line, end});
    if (!body) return std::nullopt;
    key.body = std::move(*body);
    return key;
}

Secret armor(std::string_view label, ByteView body) {
    const Secret encoded = base64_encode_secret(body);
    Secret text(fmt::format("{}{}{}\n", BEGIN, label, DASHES));
    for (std::size_t at = 0; at < encoded.size(); at += LINE_WIDTH) {
        text.append(encoded.expose().substr(at, LINE_WIDTH));
        text.append("\n");
    }
    text.append(end_line(label) + "\n");
    return text;
}

std::optional<SecretBytes> decode_base64_lines(std::span<const std::string_view> lines) {
    Secret text;
    for (const std::string_view line : lines) text.append(trim(line));
    return base64_decode_secret(text.expose());
}

}  // namespace brisvane::ssh
