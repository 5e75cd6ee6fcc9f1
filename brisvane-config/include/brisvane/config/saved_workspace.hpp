#pragma once

// The content of state.toml: the windows and tabs of the last run. It holds no secret.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "brisvane/base/path.hpp"
#include "brisvane/config/error.hpp"
#include "brisvane/config/issue.hpp"
#include "brisvane/config/toml_value.hpp"

namespace brisvane::config {

inline constexpr std::size_t MAX_SAVED_WINDOWS = 32;
inline constexpr std::size_t MAX_SAVED_TABS = 200;
inline constexpr std::size_t MAX_TAB_NAME_CHARACTERS = 100;
inline constexpr Bounds WINDOW_POSITION_BOUNDS{-1'000'000, 1'000'000};
inline constexpr Bounds WINDOW_SIZE_BOUNDS{100, 100'000};

/// What a tab shows.
struct SavedContent {
    struct Connections {
        bool operator==(const Connections&) const = default;
    };
    struct Profile {
        std::optional<std::string> folder;
        std::string profile;

        bool operator==(const Profile&) const = default;
    };
    struct Destination {
        std::string host;
        std::optional<std::uint16_t> port;
        std::optional<std::string> user;
        std::vector<Path> identities;
        bool require_post_quantum = false;
        bool compat = false;

        bool operator==(const Destination&) const = default;
    };
    struct Playback {
        Path file;

        bool operator==(const Playback&) const = default;
    };

    std::variant<Connections, Profile, Destination, Playback> value;

    bool operator==(const SavedContent&) const = default;
};

struct SavedTab {
    /// The title that the user gave the tab.
    std::optional<std::string> name;
    SavedContent content;

    bool operator==(const SavedTab&) const = default;
};

/// X and y, or width and height, in logical pixels.
using FloatPair = std::array<float, 2>;

struct SavedWindow {
    /// Position and inner size when the window was last neither minimised nor maximised.
    std::optional<FloatPair> position;
    std::optional<FloatPair> size;
    std::optional<FloatPair> monitor_size;
    bool maximized = false;
    std::vector<SavedTab> tabs;
    /// A position in `tabs`; a file may name one beyond their end.
    std::size_t active = 0;
    TomlTable extra;

    bool operator==(const SavedWindow&) const = default;
};

struct SavedWorkspace {
    /// The first is the main window.
    std::vector<SavedWindow> windows;
    /// Read, but never written.
    TomlTable extra;

    bool operator==(const SavedWorkspace&) const = default;
};

/// Every problem of the workspace.
IssueList validate_saved_workspace(const SavedWorkspace& workspace);

/// The valid workspace that the text of a state.toml holds; `path` only names the file in errors.
ConfigResult<SavedWorkspace> load_state(const Path& path, std::string_view text);

/// The text of state.toml, or why there is none that could be read back.
Result<std::string, SerializeProblem> serialize_saved_workspace(const SavedWorkspace& workspace);

}  // namespace brisvane::config
