#pragma once

#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "brisvane/config/profile_list.hpp"

namespace brisvane::config {

/// The names that are taken in each folder. It refers to the texts of the profiles.
class ProfileNames {
public:
    /// Takes the profile's name in its folder; false when it was taken before.
    bool claim(const StoredProfile& profile) { return taken_.emplace(profile.name, profile.folder).second; }

private:
    std::set<std::pair<std::string_view, std::optional<std::string_view>>> taken_;
};

}  // namespace brisvane::config
