#pragma once

#include <map>
#include <optional>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include "brisvane/base/async/strand.hpp"
#include "brisvane/session/background_image.hpp"
#include "brisvane/ui/window.hpp"
#include "settings/background_placement.hpp"

namespace brisvane::app {

struct NoBackground {};
struct BackgroundLoading {};

struct BackgroundFailed {
    /// Absent when the loading was given up without a result.
    std::optional<session::BackgroundLoadError> error;
};

using BackgroundLookup = std::variant<NoBackground, BackgroundLoading, BackgroundFailed, BackgroundDraw>;

/// The background pictures of all terminals and previews. Each file is read once, off the UI thread, to
/// which the cache itself belongs. What came of it stays until `prune`, even if the file changes.
class BackgroundCache {
public:
    struct Failure {
        Path image;
        session::BackgroundLoadError error;
    };

    BackgroundCache(Strand strand, ui::Repainter repainter)
        : strand_(std::move(strand)), repainter_(std::move(repainter)) {}

    /// Cheap enough for every frame. The first call for a picture starts loading it, and the windows are
    /// repainted when that is over.
    BackgroundLookup lookup(const config::Background& background);

    /// The failures that lookups have met since the last call.
    std::vector<Failure> take_failures() { return std::exchange(failures_, {}); }

    /// Forgets the pictures that are not `in_use`, and those that failed, so that they are tried again.
    void prune(std::span<const Path> in_use);

private:
    using Loaded = Result<ui::Texture, session::BackgroundLoadError>;
    using Entry = std::variant<Receiver<Loaded>, BackgroundFailed, ui::Texture>;

    static Task<> load(Path image, OneShotSender<Loaded> result, ui::Repainter repainter);
    Entry& entry_for(const Path& image);

    Strand strand_;
    ui::Repainter repainter_;
    std::map<Path, Entry> entries_;
    std::vector<Failure> failures_;
};

}  // namespace brisvane::app
