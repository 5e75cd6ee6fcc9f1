/*
 * Bounds what is queued by dropping replies and replacing effects.
 */
#include "output_queue.hpp"

#include <algorithm>

namespace brisvane::term {

void OutputQueue::reply(std::string_view bytes) {
    if (output_.reply.size() + bytes.size() <= MAX_REPLY_BYTES) append(output_.reply, bytes);
}

void OutputQueue::add(TerminalEffect effect) {
    auto& effects = output_.effects;
    if (effects.size() >= MAX_EFFECTS) {
        const auto last =
            std::ranges::find(effects.rbegin(), effects.rend(), effect.index(), &TerminalEffect::index);
        // `base()` lies one past the element found, hence the step back. With none of its kind
        // queued, nothing is erased and the effect still goes in.
        if (last != effects.rend()) effects.erase(std::prev(last.base()));
    }
    effects.push_back(std::move(effect));
}

}  // namespace brisvane::term
