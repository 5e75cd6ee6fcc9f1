// Saves the settings, the profiles, the workspace and the known hosts of the user's configuration folder over
// and over, the way the program does, so that a test can kill it at any moment.
//
// It first reads what the folder holds, as the program does when it starts, and prints "found FILE ROUND" for
// each file (round 0: there is none), or "broken FILE REASON" and ends with 1 when a file is not the whole
// content of some round. With the argument "check" it ends there. Otherwise it goes on from the next round,
// printing "saving FILE ROUND" before each save.

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/core.h>

#include "brisvane/base/text.hpp"
#include "brisvane/base/wire.hpp"
#include "brisvane/config/files.hpp"
#include "brisvane/config/store.hpp"
#include "brisvane/platform/file.hpp"
#include "brisvane/ssh/known_hosts.hpp"

namespace {

using namespace brisvane;

// A helper that no test stops ends by itself.
constexpr std::uint32_t LAST_ROUND = 1000;
constexpr std::uint16_t HOST_PORT = 2200;
// Enough that a kill often lands in the middle of a write.
constexpr int FALLBACK_FONTS = 300;
constexpr int PROFILES = 100;
constexpr int WINDOWS = 4;
constexpr int TABS = 20;

void say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

config::AppConfig config_of(std::uint32_t round) {
    config::AppConfig config;
    config.terminal.scrollback_lines = round;
    for (int i = 0; i < FALLBACK_FONTS; ++i)
        config.font.fallback.push_back(fmt::format("Font {} of {}", i, round));
    return config;
}

config::ProfileList profiles_of(std::uint32_t round) {
    config::ProfileList list;
    list.folders.push_back(fmt::format("round {}", round));
    for (int i = 0; i < PROFILES; ++i) {
        list.profiles.push_back(
            {.name = fmt::format("server {}", i), .folder = "work", .host = fmt::format("h{}.example", i)});
    }
    return list;
}

config::SavedWorkspace workspace_of(std::uint32_t round) {
    config::SavedWorkspace workspace;
    for (int w = 0; w < WINDOWS; ++w) {
        config::SavedWindow& window = workspace.windows.emplace_back(
            config::SavedWindow{.position = config::FloatPair{static_cast<float>(round), 0}});
        for (int t = 0; t < TABS; ++t) {
            window.tabs.push_back({.name = fmt::format("tab {}", t),
                                   .content = {config::SavedContent::Destination{.host = "h.example"}}});
        }
    }
    return workspace;
}

std::string known_host(std::uint32_t round) {
    return fmt::format("h{}.example", round);
}

ssh::PublicKey key_of(std::uint32_t round) {
    Bytes blob;
    ByteWriter(blob).string("ssh-ed25519").blob(Bytes(32, static_cast<std::uint8_t>(round)));
    return ssh::PublicKey::from_blob(blob).value();
}

std::string known_hosts_of(std::uint32_t rounds) {
    std::string text;
    for (std::uint32_t round = 1; round <= rounds; ++round) {
        text += ssh::known_hosts_name(known_host(round), HOST_PORT) + " " + key_of(round).to_text() + "\n";
    }
    return text;
}

struct Found {
    std::optional<std::uint32_t> round;
    std::string problem;
};

/// The round whose content a settings file holds, read by the program's own loader.
template <class Load, class Record>
Found round_of(const Path& path, Load load, std::uint32_t (*claimed)(const Record&),
               Record (*content_of)(std::uint32_t)) {
    const auto text = config::read_settings_file(path);
    if (!text) return {std::nullopt, describe(text.error())};
    if (!*text) return {0, {}};
    const auto loaded = load();
    if (!loaded) return {std::nullopt, describe(loaded.error())};
    const std::uint32_t round = claimed(*loaded);
    if (*loaded != content_of(round))
        return {std::nullopt, fmt::format("not the content of round {}", round)};
    return {round, {}};
}

Found known_hosts_round(const Path& path) {
    const auto content = platform::read_whole_file(path, ssh::MAX_KNOWN_HOSTS_BYTES);
    if (!content && content.error().kind == IoErrorKind::NotFound) return {0, {}};
    if (!content || !*content) return {std::nullopt, "cannot be read"};
    const auto rounds = static_cast<std::uint32_t>(std::ranges::count(**content, '\n'));
    if (**content != known_hosts_of(rounds)) return {std::nullopt, "not the lines of whole rounds"};
    if (rounds == 0) return {0, {}};
    const ssh::KnownHostsFiles files{.own = path};
    const auto lookup = ssh::lookup_known_host(files, known_host(rounds), HOST_PORT, key_of(rounds));
    if (!lookup || lookup->status != ssh::HostKeyLookup::Status::Known) return {std::nullopt, "is not read"};
    return {rounds, {}};
}

std::uint32_t claimed_config_round(const config::AppConfig& config) {
    return config.terminal.scrollback_lines;
}

std::uint32_t claimed_profiles_round(const config::ProfileList& list) {
    if (list.folders.empty()) return 0;
    return parse_integer<std::uint32_t>(std::string_view(list.folders.front()).substr(6)).value_or(0);
}

std::uint32_t claimed_workspace_round(const config::SavedWorkspace& workspace) {
    if (workspace.windows.empty() || !workspace.windows.front().position) return 0;
    return static_cast<std::uint32_t>(workspace.windows.front().position->front());
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    const auto folder = config::config_dir();
    if (!folder) {
        say("broken folder " + describe(folder.error()));
        return 1;
    }
    config::SettingsStore store(*folder);
    const Path known_hosts = *folder / "known_hosts";

    const std::array<std::pair<std::string_view, Found>, 4> found{{
        {"config", round_of(
                       *folder / config::CONFIG_FILE_NAME, [&] { return store.load_config(); },
                       claimed_config_round, config_of)},
        {"profiles", round_of(
                         *folder / config::PROFILES_FILE_NAME, [&] { return store.load_profiles(); },
                         claimed_profiles_round, profiles_of)},
        {"state", round_of(
                      *folder / config::STATE_FILE_NAME, [&] { return store.load_workspace(); },
                      claimed_workspace_round, workspace_of)},
        {"known_hosts", known_hosts_round(known_hosts)},
    }};
    std::uint32_t latest = 0;
    for (const auto& [file, each] : found) {
        if (!each.round) {
            say(fmt::format("broken {} {}", file, each.problem));
            return 1;
        }
        say(fmt::format("found {} {}", file, *each.round));
        latest = std::max(latest, *each.round);
    }
    if (mode == "check") return 0;

    // Each round adds the next line, so that a kill never leaves a gap in them.
    std::uint32_t hosts = *found.back().second.round;

    for (std::uint32_t round = latest + 1; round <= LAST_ROUND; ++round) {
        const auto saving = [&](std::string_view file, const auto& saved) {
            if (saved) return true;
            say(fmt::format("failed {} {}", file, describe(saved.error())));
            return false;
        };
        say(fmt::format("saving config {}", round));
        if (!saving("config", store.save_config(config_of(round)))) return 1;
        say(fmt::format("saving profiles {}", round));
        if (!saving("profiles", store.save_profiles(profiles_of(round)))) return 1;
        say(fmt::format("saving state {}", round));
        if (!saving("state", store.save_workspace(workspace_of(round)))) return 1;
        say(fmt::format("saving known_hosts {}", ++hosts));
        if (!saving("known_hosts",
                    ssh::save_known_host(known_hosts, known_host(hosts), HOST_PORT, key_of(hosts))))
            return 1;
    }
    return 0;
}
