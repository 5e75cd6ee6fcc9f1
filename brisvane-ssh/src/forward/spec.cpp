#include "brisvane/ssh/forward/spec.hpp"

#include <algorithm>

#include <fmt/core.h>

#include "brisvane/base/text.hpp"

namespace brisvane::ssh {
namespace {

std::string_view bare_address(std::string_view text) {
    text = trim(text);
    return text.starts_with('[') && text.ends_with(']') ? text.substr(1, text.size() - 2) : text;
}

}  // namespace

std::string describe(const ForwardSpec& spec) {
    const char letter = spec.kind == ForwardKind::Local ? 'L' : spec.kind == ForwardKind::Remote ? 'R' : 'D';
    std::string text = fmt::format("{} {}", letter, format_host_port(spec.bind_address, spec.bind_port));
    if (spec.target_host) text += " -> " + format_host_port(*spec.target_host, spec.target_port);
    return text;
}

ForwardSpec forward_spec_from_config(const config::Forward& forward) {
    ForwardSpec spec{forward.kind, std::string(bare_address(forward.bind_address)), forward.bind_port};
    if (forward.kind != ForwardKind::Dynamic && forward.target_host && forward.target_port) {
        spec.target_host = forward.target_host;
        spec.target_port = *forward.target_port;
    }
    return spec;
}

std::optional<std::vector<IpAddress>> parse_bind_address(std::string_view text) {
    text = trim(text);
    if (text == "*") return std::vector{IpAddress::any_v4(), IpAddress::any_v6()};
    if (equal_ignoring_ascii_case(text, "localhost"))
        return std::vector{IpAddress::loopback_v4(), IpAddress::loopback_v6()};
    const auto address = IpAddress::parse(bare_address(text));
    if (!address) return std::nullopt;
    return std::vector{*address};
}

bool is_loopback_bind_address(std::string_view text) {
    const auto addresses = parse_bind_address(text);
    return addresses && std::ranges::all_of(*addresses, &IpAddress::is_loopback);
}

}  // namespace brisvane::ssh
