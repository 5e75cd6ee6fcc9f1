/*
 * Reads and prints IP addresses by fixed rules. Parsing tries the IPv4 form and then IPv6, where
 * the groups before and after "::" are read apart and laid against the two ends of a zeroed array.
 * Printing goes the other way: the bytes become eight groups, and the longest run of zero groups
 * is shortened. A host that contains a colon gets brackets before its port is added.
 */
#include "brisvane/base/address.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "brisvane/base/text.hpp"
#include "brisvane/base/wire.hpp"

// The systems' own parsers and printers disagree on leading zeros, zones and short forms, and a
// settings file must mean the same everywhere.

namespace brisvane {
namespace {

std::optional<std::array<std::uint8_t, 4>> parse_v4(std::string_view text) {
    const auto numbers = split(text, '.');
    std::array<std::uint8_t, 4> bytes{};
    if (numbers.size() != bytes.size()) return std::nullopt;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const auto number = parse_integer<std::uint8_t>(numbers[at]);
        // A lone 0 is accepted, but 010 is refused: some parsers would read it as octal 8.
        if (!number || (numbers[at].size() > 1 && numbers[at].starts_with('0'))) return std::nullopt;
        bytes[at] = *number;
    }
    return bytes;
}

/// The bytes of the groups on one side of "::". The groups that end the address may end in IPv4 form.
std::optional<Bytes> parse_groups(std::string_view text, bool ends_address) {
    Bytes bytes;
    if (text.empty()) return bytes;
    const auto groups = split(text, ':');
    for (const std::string_view& group : groups) {
        // The value alone is not enough: 00001 fits 16 bits but has five digits, and is refused.
        if (const auto number = parse_integer<std::uint16_t>(group, 16); number && group.size() <= 4) {
            ByteWriter(bytes).u16(*number);
        } else if (const auto v4 = parse_v4(group); v4 && ends_address && &group == &groups.back()) {
            append(bytes, *v4);
        } else {
            return std::nullopt;
        }
    }
    return bytes;
}

std::optional<std::array<std::uint8_t, 16>> parse_v6(std::string_view text) {
    const std::size_t gap = text.find("::");
    const bool has_gap = gap != std::string_view::npos;
    const auto head = parse_groups(text.substr(0, gap), !has_gap);
    const auto tail = parse_groups(has_gap ? text.substr(gap + 2) : "", true);
    if (!head || !tail) return std::nullopt;

    std::array<std::uint8_t, 16> bytes{};
    const std::size_t given = head->size() + tail->size();
    // A gap must stand for at least one group, so at most 14 bytes may be given beside it: 1::2
    // gives 4 and leaves 12 zeros.
    if (has_gap ? given >= bytes.size() : given != bytes.size()) return std::nullopt;
    std::ranges::copy(*head, bytes.begin());
    std::ranges::copy_backward(*tail, bytes.end());
    return bytes;
}

std::string format_v6(ByteView bytes) {
    std::array<std::uint16_t, 8> groups{};
    ByteReader reader(bytes);
    for (auto& group : groups) group = reader.u16();

    // The first of the longest runs of zeros becomes "::".
    std::size_t gap = 0;
    std::size_t gap_length = 0;
    for (std::size_t at = 0, run = 0; at < groups.size(); ++at) {
        run = groups[at] == 0 ? run + 1 : 0;
        // Only a longer run replaces the best one. In 1:0:0:2:0:0:0:3 the run reaches 3 at index
        // 6, which gives a start of 6 + 1 - 3 = 4.
        if (run > gap_length) std::tie(gap, gap_length) = std::pair(at + 1 - run, run);
    }
    // An IPv4-mapped address keeps its last four bytes in dotted form, as in ::ffff:1.2.3.4.
    if (gap == 0 && gap_length == 5 && groups[5] == 0xFFFF) {
        return fmt::format("::ffff:{}", fmt::join(bytes.last(4), "."));
    }
    // A single zero group is written as 0; "::" is kept for two or more.
    if (gap_length < 2) return fmt::format("{:x}", fmt::join(groups, ":"));
    const std::span all(groups);
    return fmt::format("{:x}::{:x}", fmt::join(all.first(gap), ":"),
                       fmt::join(all.subspan(gap + gap_length), ":"));
}

}  // namespace

IpAddress::IpAddress(const std::array<std::uint8_t, 4>& v4) {
    std::ranges::copy(v4, bytes_.begin());
}

IpAddress IpAddress::loopback_v6() {
    IpAddress address = any_v6();
    address.bytes_.back() = 1;
    return address;
}

std::optional<IpAddress> IpAddress::parse(std::string_view text) {
    if (const auto v4 = parse_v4(text)) return IpAddress(*v4);
    if (const auto v6 = parse_v6(text)) return IpAddress(*v6);
    return std::nullopt;
}

bool IpAddress::is_loopback() const {
    return is_v6_ ? *this == loopback_v6() : bytes_[0] == 127;
}

std::string IpAddress::to_string() const {
    return is_v6_ ? format_v6(bytes()) : fmt::format("{}", fmt::join(bytes(), "."));
}

std::string SocketAddress::to_string() const {
    return format_host_port(ip.to_string(), port);
}

std::string format_host_port(std::string_view host, std::uint16_t port) {
    return host.contains(':') ? fmt::format("[{}]:{}", host, port) : fmt::format("{}:{}", host, port);
}

std::string_view without_brackets(std::string_view address) {
    const bool enclosed = address.starts_with('[') && address.ends_with(']');
    return enclosed ? address.substr(1, address.size() - 2) : address;
}

}  // namespace brisvane
