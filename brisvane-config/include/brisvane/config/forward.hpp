#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "brisvane/config/issue.hpp"
#include "brisvane/config/toml_value.hpp"

namespace brisvane::config {

enum class ForwardKind : std::uint8_t { Local, Remote, Dynamic };

/// The ports that can be connected to.
inline constexpr Bounds PORT_BOUNDS{1, 65535};

/// A port forward of a profile.
struct Forward {
    ForwardKind kind = ForwardKind::Local;
    std::string bind_address = "localhost";
    /// 0 asks for any free port.
    std::uint16_t bind_port = 0;
    /// Both absent for a dynamic forward.
    std::optional<std::string> target_host;
    std::optional<std::uint16_t> target_port;
    TomlTable extra;

    bool operator==(const Forward&) const = default;
};

/// Appends the problems of a forward, with key paths below `prefix`, which may be empty. An issue with the
/// forward as a whole has `prefix` as its path.
void validate_forward(IssueList& issues, std::string_view prefix, const Forward& forward);

}  // namespace brisvane::config
