/*
 * Holds one map entry per picture path, which moves from a receiver while the file loads to a
 * texture or a failure. Lookups poll the receiver without waiting, and the first one after the
 * result arrives moves it into the entry. The repaint that ends a load is what brings such a
 * lookup about.
 */
#include "settings/background_cache.hpp"

#include <algorithm>

#include "brisvane/base/async/blocking.hpp"
#include "brisvane/platform/paths.hpp"

namespace brisvane::app {

BackgroundLookup BackgroundCache::lookup(const config::Background& background) {
    if (!background.image) return NoBackground{};
    const Entry& entry = entry_for(*background.image);
    if (const auto* texture = std::get_if<ui::Texture>(&entry)) return background_draw(*texture, background);
    if (const auto* failed = std::get_if<BackgroundFailed>(&entry)) return *failed;
    return BackgroundLoading{};
}

void BackgroundCache::prune(std::span<const Path> in_use) {
    std::erase_if(entries_, [&](const auto& item) {
        const auto is_this = [&](const Path& image) { return platform::same_path(image, item.first); };
        // Failures go even when in use, so the next lookup loads them again. Paths are compared by
        // same_path and not by the map's own ordering.
        return std::holds_alternative<BackgroundFailed>(item.second) || std::ranges::none_of(in_use, is_this);
    });
}

// Static and given everything by value, since the task is detached and may outlast both the map
// entry and the cache.
Task<> BackgroundCache::load(Path image, OneShotSender<Loaded> result, ui::Repainter repainter) {
    result.send(co_await run_blocking([image]() -> Loaded {
        auto picture = BRISVANE_TRY(session::load_background_image(image));
        return ui::Texture({static_cast<int>(picture.width), static_cast<int>(picture.height)},
                           std::move(picture.rgba));
    }));
    // Comes after the send, so that the frame it causes can find the result.
    repainter.repaint_all();
}

BackgroundCache::Entry& BackgroundCache::entry_for(const Path& image) {
    // A new entry starts as an empty receiver, the variant's first alternative, and gets its real
    // one below.
    const auto [position, is_new] = entries_.try_emplace(image);
    Entry& entry = position->second;
    if (is_new) {
        auto [sender, receiver] = one_shot_channel<Loaded>();
        strand_.spawn(load(image, std::move(sender), repainter_)).detach();
        entry = std::move(receiver);
    }

    auto* loading = std::get_if<Receiver<Loaded>>(&entry);
    if (!loading) return entry;
    if (std::optional<Loaded> loaded = loading->try_receive(); !loaded) {
        // Closed without a result means the load was given up. There is no error to tell, so
        // nothing is added to failures_.
        if (loading->is_closed()) entry = BackgroundFailed{};
    } else if (*loaded) {
        entry = std::move(**loaded);
    } else {
        // Reached once per load, because the entry stops being a receiver right after.
        failures_.push_back({image, loaded->error()});
        entry = BackgroundFailed{loaded->error()};
    }
    return entry;
}

}  // namespace brisvane::app
