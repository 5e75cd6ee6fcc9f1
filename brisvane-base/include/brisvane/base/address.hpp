#pragma once

#include <array>
#include <compare>
#include <optional>
#include <string>
#include <string_view>

#include "brisvane/base/bytes.hpp"

namespace brisvane {

/// An IPv4 or IPv6 address.
class IpAddress {
public:
    /// 0.0.0.0
    IpAddress() = default;
    explicit IpAddress(const std::array<std::uint8_t, 4>& v4);
    explicit IpAddress(const std::array<std::uint8_t, 16>& v6) : bytes_(v6), is_v6_(true) {}

    static IpAddress any_v4() { return {}; }
    static IpAddress any_v6() { return IpAddress(std::array<std::uint8_t, 16>{}); }
    static IpAddress loopback_v4() { return IpAddress(std::array<std::uint8_t, 4>{127, 0, 0, 1}); }
    static IpAddress loopback_v6();

    /// Reads the standard forms only: four decimal numbers without leading zeros, or IPv6 without
    /// brackets and zone.
    static std::optional<IpAddress> parse(std::string_view text);

    [[nodiscard]] bool is_v6() const { return is_v6_; }
    /// 127.0.0.0/8 or ::1.
    [[nodiscard]] bool is_loopback() const;
    /// 0.0.0.0 or ::.
    [[nodiscard]] bool is_unspecified() const { return bytes_ == decltype(bytes_){}; }
    /// Four or sixteen bytes in network order.
    [[nodiscard]] ByteView bytes() const { return ByteView(bytes_).first(is_v6_ ? 16 : 4); }
    /// The shortest standard form, without brackets.
    [[nodiscard]] std::string to_string() const;

    auto operator<=>(const IpAddress&) const = default;

private:
    std::array<std::uint8_t, 16> bytes_{};
    bool is_v6_ = false;
};

/// The address without one pair of enclosing square brackets.
std::string_view without_brackets(std::string_view address);

/// "host:port", with brackets around a host that contains a colon (an IPv6 address): "[::1]:22".
std::string format_host_port(std::string_view host, std::uint16_t port);

struct SocketAddress {
    IpAddress ip;
    std::uint16_t port = 0;
    /// The interface of a link-local IPv6 address.
    std::uint32_t scope = 0;

    /// "127.0.0.1:22" or "[::1]:22".
    [[nodiscard]] std::string to_string() const;

    auto operator<=>(const SocketAddress&) const = default;
};

}  // namespace brisvane
