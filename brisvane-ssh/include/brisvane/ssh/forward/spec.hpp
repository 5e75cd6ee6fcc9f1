#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "brisvane/base/address.hpp"
#include "brisvane/config/forward.hpp"

namespace brisvane::ssh {

using config::ForwardKind;

/// One forward to run.
struct ForwardSpec {
    ForwardKind kind = ForwardKind::Local;
    /// As the user entered it. That of a remote forward goes to the server unchanged.
    std::string bind_address = "localhost";
    /// 0 asks for any free port.
    std::uint16_t bind_port = 0;
    /// Absent for a dynamic forward.
    std::optional<std::string> target_host;
    std::uint16_t target_port = 0;

    bool operator==(const ForwardSpec&) const = default;
};

/// Such as "L localhost:8080 -> db:5432" or "D [::1]:1080".
std::string describe(const ForwardSpec& spec);

/// The forward that a profile or a form describes.
ForwardSpec forward_spec_from_config(const config::Forward& forward);

/// The addresses that "*" (every interface, of both IPv4 and IPv6), "localhost" or an IP address stands
/// for; nothing for any other text.
std::optional<std::vector<IpAddress>> parse_bind_address(std::string_view text);

/// Whether only the listening computer itself can reach the address. An unknown name counts as reachable.
bool is_loopback_bind_address(std::string_view text);

}  // namespace brisvane::ssh
