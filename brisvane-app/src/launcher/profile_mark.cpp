#include "launcher/profile_mark.hpp"

#include "brisvane/config/profile.hpp"

namespace brisvane::app {

ProfileMark mark_profile(std::span<const config::StoredProfile> profiles, std::size_t index) {
    return {profiles[index].folder, profiles[index].name, index};
}

std::optional<std::size_t> find_marked(std::span<const config::StoredProfile> profiles,
                                       const ProfileMark& mark) {
    if (mark.index < profiles.size() && profiles[mark.index].name == mark.name &&
        profiles[mark.index].folder == mark.folder) {
        return mark.index;
    }
    const config::StoredProfile* found = config::find_profile(profiles, mark.folder, mark.name);
    if (!found) return std::nullopt;
    return static_cast<std::size_t>(found - profiles.data());
}

}  // namespace brisvane::app
