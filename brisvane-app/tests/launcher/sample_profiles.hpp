#pragma once

#include <string>
#include <vector>

#include "brisvane/config/profile.hpp"
#include "test_app.hpp"

namespace brisvane::app {

// The rows of the sample's profiles.
inline constexpr const char* GATEWAY_ROW = "gateway, gw.example.org";
inline constexpr const char* NAS_ROW = "nas, telnet nas.lan";
inline constexpr const char* WEB_ROW = "web, root@web.example.org:2222";
inline constexpr const char* PRIMARY_ROW = "primary, db1";

inline config::ProfileList sample_profiles() {
    return {.profiles = {
                {.name = "gateway", .host = "gw.example.org"},
                {.name = "web", .folder = "work", .host = "web.example.org", .port = 2222, .user = "root"},
                {.name = "primary", .folder = "work/db", .host = "db1"},
                {.name = "nas",
                 .folder = "home",
                 .protocol = config::Protocol::Telnet,
                 .host = "nas.lan",
                 .port = 23},
            }};
}

/// A home that holds a list of profiles.
struct HomeWithProfiles : TestHome {
    explicit HomeWithProfiles(const config::ProfileList& list = sample_profiles()) { write(list); }
};

/// The path of each profile in profiles.toml, in its order.
inline std::vector<std::string> stored_paths(const TestHome& home) {
    std::vector<std::string> paths;
    for (const config::StoredProfile& profile : home.stored_profiles().profiles)
        paths.push_back(config::profile_path(profile));
    return paths;
}

/// Follows a path through the context menu of a widget.
inline void context_choice(TestApp& app, const ui::testing::Target& widget,
                           std::initializer_list<std::string_view> entries) {
    app.right_click(widget);
    for (const std::string_view entry : entries) app.click({entry, ui::Role::MenuItem});
}

}  // namespace brisvane::app
