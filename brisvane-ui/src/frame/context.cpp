/*
 * A frame runs in fixed steps: events are routed against the layers of the previous frame, the
 * application builds its widgets, and the changes they asked for take effect at the end. What
 * happens on the way is shared through the context's fields. The result tells whether the frame
 * settled; it is false when a size, the focus, a popup or the top dialog changed, so that what was
 * built may be out of date.
 */
#include "frame/context.hpp"

#include <utility>

namespace brisvane::ui::detail {
namespace {

constexpr Id BASE_LAYER("base");

}  // namespace

bool Context::run_frame(Application& application, Events events) {
    begin_frame(std::move(events));
    LayoutCursor layout = LayoutCursor::column(window_rect);
    scope = {
        .layer = layers.add(BASE_LAYER, Tier::Base, window_rect), .clip = window_rect, .layout = &layout};
    Ui ui(*this);
    application.frame(ui);
    draw_pointer_notes(ui);
    scope = {};
    end_frame();
    return settled;
}

void Context::begin_frame(Events events) {
    now = Clock::now();
    window_rect = Rect::at({}, window->size());
    settled = true;
    input.advance(std::move(events));
    // Must come before the layers are cleared below, because it looks up which of them lies under
    // the pointer.
    route_pointer();
    popups.begin_frame(input);
    if (drag.item.has_value() && input.take_key(Key::Escape)) pointer.cancel_press();
    if (!pointer.has_travelled()) drag = {};

    layers.clear(window->scale());
    records.clear();
    record_modals.clear();
    id_uses_.clear();
    last_label.reset();
    reveal.reset();
    caret.reset();
    tooltip.text.clear();
    pointer_shape = PointerShape::Arrow;
}

void Context::route_pointer() {
    const Layer* layer = input.pointer() ? layers.at(*input.pointer()) : nullptr;
    pointer.begin_frame(input, layer ? layer->id : Id());
    if (!pointer.pressed()) return;
    // The rest of a double click whose first click opened or closed a dialog was meant for what lay there
    // before, so it acts on nothing.
    if (pointer.clicks() <= 1) {
        // Remembers the dialog on top at the first click, for comparison at the later clicks of
        // the series.
        clicks_began_under_ = top_modal;
    } else if (clicks_began_under_ != top_modal) {
        input.take_if([](const Event& event) { return std::holds_alternative<PointerButtonEvent>(event); });
        pointer.cancel_press();
        return;
    }
    if (layer && layer->tier == Tier::Popup) return;

    if (popups.any_open()) {
        // The press only closes the menus, except that a right click goes on to open another.
        popups.close_from(0);
        input.take<PointerButtonEvent>();
        if (pointer.pressed() != PointerButton::Secondary) pointer.cancel_press();
    } else if (pointer.target() != focus.current()) {
        focus.set(Id());
    }
}

void Context::end_frame() {
    if (top_modal != next_top_modal) settled = false;
    // A dialog announced during the frame takes over here, and the next frame must announce it
    // again to keep its place.
    top_modal = std::exchange(next_top_modal, Id());
    if (popups.end_frame()) settled = false;

    widget_to_activate = widget_to_reveal = entered_in = Id();
    if (focus.end_frame(input, top_modal)) {
        settled = false;
        if (focus.by_keyboard()) widget_to_reveal = focus.current();
    }
    // Events nobody took are dropped, so a later frame does not act on them.
    input.take_if([](const Event&) { return true; });

    for (std::size_t index = 0; index < records.size(); ++index) {
        // Both lists share their indices. This runs after top_modal has changed, so records are
        // judged by the new dialog.
        records[index].blocked = record_modals[index] != top_modal;
    }
    // State lives only while its widget asks for it: an entry not used in this frame goes, and the
    // rest must be asked for again in the next.
    std::erase_if(kept_, [](const auto& entry) { return !entry.second.used; });
    for (auto& entry : kept_) entry.second.used = false;
}

std::any& Context::state(Id id) {
    Kept& kept = kept_[id.value()];
    kept.used = true;
    return kept.value;
}

Size Context::recall(Id id) {
    return Ui(*this).state<Size>(id.with("size"));
}

void Context::remember(Id id, Size size) {
    // Sums of fractions differ a little with the position, which must not keep a frame from settling.
    constexpr float TOLERANCE = 0.25F;
    Size& known = Ui(*this).state<Size>(id.with("size"));
    // Small differences leave the stored size as it was, so slow drift adds up against it until it
    // counts: 100.1 after 100 is ignored, 100.3 is stored.
    if (std::abs(known.width - size.width) < TOLERANCE && std::abs(known.height - size.height) < TOLERANCE)
        return;
    known = size;
    settled = false;
}

Id Context::make_id(std::string_view name) {
    const Id id = scope.id.with(name);
    // The first use of a name in a scope gets the plain id and repeats get their number mixed in,
    // so two buttons called the same stay apart. Repeats are told apart by order, so inserting one
    // shifts the state of those after it.
    const std::uint64_t earlier = id_uses_[id.value()]++;
    return earlier == 0 ? id : id.with(earlier);
}

}  // namespace brisvane::ui::detail
