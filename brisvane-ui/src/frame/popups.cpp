#include "frame/popups.hpp"

#include <algorithm>
#include <utility>

#include "brisvane/base/text.hpp"

namespace brisvane::ui::detail {
namespace {

/// Moves the highlight on, around the ends, to the next enabled item; one with that initial if it is not 0.
void move_highlight(Popup& popup, bool forward, char initial = 0) {
    const std::size_t count = popup.items.size();
    std::size_t index = popup.highlight.value_or(forward ? count - 1 : 0);
    for (std::size_t tried = 0; tried < count; ++tried) {
        index = (index + (forward ? 1 : count - 1)) % count;
        const Popup::Item& item = popup.items[index];
        if (!item.enabled || (initial != 0 && item.initial != initial)) continue;
        popup.highlight = index;
        popup.reveal_highlight = true;
        return;
    }
}

void jump_to_initial(Popup& popup, std::string_view typed) {
    if (typed.size() == 1) move_highlight(popup, true, to_ascii_lower(typed).front());
}

bool highlights_submenu(const Popup& popup) {
    return popup.highlight && *popup.highlight < popup.items.size() &&
           popup.items[*popup.highlight].has_submenu;
}

}  // namespace

Popup* Popups::find(Id id, std::size_t depth) {
    return depth < open_.size() && open_[depth].id == id ? &open_[depth] : nullptr;
}

void Popups::open(std::size_t depth, Popup popup) {
    close_from(depth);
    open_.push_back(std::move(popup));
    changed_ = true;
}

void Popups::close_from(std::size_t depth) {
    changed_ |= depth < open_.size();
    while (open_.size() > depth) open_.pop_back();
}

void Popups::begin_frame(Input& input) {
    sideways_ = 0;
    if (!any_open()) return;
    for (Popup& popup : open_) popup.drawn = false;
    input.take_if([&](const Event& event) {
        if (const auto* focus = std::get_if<FocusEvent>(&event); focus && !focus->focused) close_all();
        // On a busy Windows a letter may come after its key, as text of its own.
        if (const auto* typed = std::get_if<TextEvent>(&event)) {
            if (any_open()) jump_to_initial(open_.back(), typed->text);
            return true;
        }
        const auto* key = std::get_if<KeyEvent>(&event);
        if (!key) return std::holds_alternative<CompositionEvent>(event);
        if (key->key == Key::Alt || key->modifiers.alt) return false;
        if (key->pressed) handle(*key);
        return true;
    });
}

void Popups::handle(const KeyEvent& press) {
    Popup& popup = open_.back();
    switch (press.key) {
        case Key::Home:
        case Key::End: popup.highlight.reset(); [[fallthrough]];
        case Key::Up:
        case Key::Down: move_highlight(popup, press.key == Key::Down || press.key == Key::Home); break;
        case Key::Tab: move_highlight(popup, !press.modifiers.shift); break;
        case Key::Enter:
        case Key::Space: popup.choose_highlight = !press.repeat; break;
        case Key::Right:
            popup.choose_highlight = highlights_submenu(popup);
            sideways_ = popup.choose_highlight ? 0 : 1;
            break;
        case Key::Left:
            sideways_ = open_.size() == 1 ? -1 : 0;
            close_from(std::max<std::size_t>(1, open_.size() - 1));
            break;
        case Key::Escape: close_from(open_.size() - 1); break;
        case Key::F10: closing_ |= !press.repeat; break;
        default: jump_to_initial(popup, press.text);
    }
}

bool Popups::end_frame() {
    const auto first_undrawn = std::ranges::find(open_, false, &Popup::drawn) - open_.begin();
    close_from(std::exchange(closing_, false) ? 0 : static_cast<std::size_t>(first_undrawn));
    return std::exchange(changed_, false);
}

}  // namespace brisvane::ui::detail
