#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "brisvane/config/profile_list.hpp"

namespace brisvane::app {

/// Names a profile over several frames, during which another window may change the list.
struct ProfileMark {
    std::optional<std::string> folder;
    std::string name;
    /// Where it was last seen.
    std::size_t index = 0;
};

ProfileMark mark_profile(std::span<const config::StoredProfile> profiles, std::size_t index);

/// Where the profile is now; nothing when it is gone, or has another name or folder.
std::optional<std::size_t> find_marked(std::span<const config::StoredProfile> profiles,
                                       const ProfileMark& mark);

}  // namespace brisvane::app
