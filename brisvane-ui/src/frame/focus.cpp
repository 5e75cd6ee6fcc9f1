#include "frame/focus.hpp"

#include <algorithm>
#include <utility>

namespace brisvane::ui::detail {

void Focus::set(Id widget) {
    if (std::exchange(current_, widget) != widget) by_keyboard_ = false;
}

void Focus::offer(Id widget, Id modal, bool tab_stop) {
    candidates_.push_back({widget, modal, tab_stop});
}

void Focus::move(bool forward) {
    std::erase_if(candidates_,
                  [&](const Candidate& other) { return !other.tab_stop && other.widget != current_; });
    if (candidates_.empty()) return;
    if (!forward) std::ranges::reverse(candidates_);
    auto next = std::ranges::find(candidates_, current_, &Candidate::widget);
    if (next == candidates_.end() || ++next == candidates_.end()) next = candidates_.begin();
    current_ = next->widget;
    by_keyboard_ = true;
}

bool Focus::end_frame(Input& input, Id top_modal) {
    std::erase_if(candidates_, [&](const Candidate& candidate) { return candidate.modal != top_modal; });
    // A widget that was given the focus in this frame may only appear in the next.
    const bool offered = std::ranges::find(candidates_, current_, &Candidate::widget) != candidates_.end();
    if (!offered && current_ == at_frame_start_) set(Id());

    const bool follows_arrows = current_ && by_keyboard_;
    const auto arrow = [&](Key first, Key second) {
        return follows_arrows && (input.take_key(first) || input.take_key(second));
    };
    if (input.take_key(Key::Tab) || arrow(Key::Down, Key::Right)) {
        move(true);
    } else if (input.take_key(Key::Tab, SHIFT) || arrow(Key::Up, Key::Left)) {
        move(false);
    } else if (input.take_key(Key::Escape)) {
        set(Id());
    }
    candidates_.clear();
    return std::exchange(at_frame_start_, current_) != current_;
}

}  // namespace brisvane::ui::detail
