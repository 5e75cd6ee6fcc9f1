/*
 * Lays out content that may be higher than its view at an offset kept between frames. Only after
 * the content has run are reveal requests, the wheel, the page keys and the bar applied, so a new
 * offset shows in the next layout and the frame is marked as not settled. The height measured in
 * one frame is remembered, and in the next it decides whether there is a bar and how high the view
 * starts out.
 */
#include <cmath>
#include <utility>

#include "brisvane/ui/layout.hpp"
#include "widgets/parts.hpp"

namespace brisvane::ui {
namespace detail {
namespace {

constexpr float POINTS_PER_NOTCH = 60;
constexpr float MIN_THUMB_LENGTH = 28;
/// What is scrolled into view stays this far from the edge.
constexpr float REVEAL_MARGIN = 4;

/// A view onto content that may be higher.
struct Scrolled {
    Id id;
    Rect view;
    float content_height;
    float offset;

    [[nodiscard]] float range() const { return std::max(0.0F, std::ceil(content_height - view.height())); }
};

// In a view from 0 to 100, a rect from 90 to 120 gives `above` -86 and `below` 24, so the offset
// grows by 24. One from 50 to 200 asks for 104 and gets 46: growth stops when its top reaches the
// margin, so what is higher than the view shows its start.
void follow_reveal(Scrolled& scrolled, Rect wanted) {
    const float above = scrolled.view.top + REVEAL_MARGIN - wanted.top;
    const float below = wanted.bottom - scrolled.view.bottom + REVEAL_MARGIN;
    scrolled.offset += above > 0 ? -above : std::clamp(below, 0.0F, -above);
}

/// The innermost area that can scroll takes the wheel, since its turn comes first.
void follow_wheel_and_keys(Ui& ui, Scrolled& scrolled) {
    const Context& context = ui.context();
    if (context.pointer.is_in(scrolled.view.intersection(context.scope.clip), context.scope.layer.id)) {
        while (const auto wheel = ui.input().take<WheelEvent>())
            scrolled.offset -= wheel->notches.y * POINTS_PER_NOTCH;
    }
    // The wheel is taken before this test, so it scrolls a blocked view too; the page keys do not.
    if (ui.blocked()) return;
    const float page = scrolled.view.height() - theme::ROW_HEIGHT;
    if (ui.input().take_key(Key::PageDown)) scrolled.offset += page;
    if (ui.input().take_key(Key::PageUp)) scrolled.offset -= page;
}

// The caller has to check that `range()` is above zero, since it is a divisor here.
void scrollbar(Ui& ui, Scrolled& scrolled) {
    const Rect view = scrolled.view;
    const Rect track =
        Rect{view.right - theme::SCROLLBAR_WIDTH, view.top, view.right, view.bottom}.inset(0, 3);
    // A track of 194 for a view of 200 and content of 800 gives a thumb of 48.5, which leaves
    // 145.5 to travel.
    const float length = std::min(
        track.height(), std::max(MIN_THUMB_LENGTH, track.height() * view.height() / scrolled.content_height));
    const float travel = track.height() - length;
    const float top = track.top + travel * std::clamp(scrolled.offset / scrolled.range(), 0.0F, 1.0F);
    const Response response = ui.interact(track, {.sense = {.drag = true}, .id = scrolled.id.with("bar")});

    const auto pointer = ui.input().pointer();
    if (response.held && pointer && travel > 0) {
        auto& grab = ui.state<std::optional<float>>(response.id);
        // The first held frame fixes where the thumb is gripped. A press beside the thumb grips
        // its middle, which jumps to the pointer.
        if (!grab) grab = pointer->y >= top && pointer->y < top + length ? pointer->y - top : length / 2;
        scrolled.offset = (pointer->y - *grab - track.top) / travel * scrolled.range();
    }
    const Color color = theme::STRONG_BORDER.faded(response.hovered || response.held ? 1 : 0.65F);
    ui.painter().fill(Rect{track.left, top, track.right, top + length}.inset(3, 0), color, 3);
}

}  // namespace

Size scroll_view(Ui& ui, Id id, Rect view, Size padding, float room, Content content) {
    Context& context = ui.context();
    const bool lasts = context.scope.layer.tier == Tier::Base;
    float& offset = lasts ? context.lasting_offsets[id.value()] : ui.state<float>(id.with("offset"));
    const Id content_id = id.with("content");
    const float known_height = context.recall(content_id).height;
    const bool had_bar = known_height > view.height() + 0.5F;

    Rect bounds =
        Rect::at({view.left, view.top - offset}, {view.width(), room}).inset(padding.width, padding.height);
    // The bar's room is kept while it is hidden too, so that the content does not move sideways, under
    // the pointer, when a search or a removal makes it fit. A menu's entries take its whole width.
    if (had_bar || !context.scope.menu)
        bounds.right = std::min(bounds.right, view.right - theme::SCROLLBAR_WIDTH - 2);
    // The request of an outer area is set aside, so that one found after the content has run came
    // from that content.
    const std::optional<Rect> outer_reveal = std::exchange(context.reveal, std::nullopt);
    Size size;
    {
        const NestedScope scope(context);
        scope->id = id;
        scope->clip = scope->clip.intersection(view);
        size = lay_out(ui, LayoutCursor::column(bounds, scope->menu ? 0 : theme::GAP), content);
    }
    size = {size.width + 2 * padding.width, size.height + 2 * padding.height};
    context.remember(content_id, {0, size.height});

    Scrolled scrolled{id, view, size.height, offset};
    if (context.reveal) follow_reveal(scrolled, *context.reveal);
    if (had_bar && scrolled.range() > 0) {
        follow_wheel_and_keys(ui, scrolled);
        scrollbar(ui, scrolled);
    }
    // While the content's height is changing, so may the view's, and the limit is not yet known.
    const float limit = std::abs(known_height - size.height) < 0.5F ? scrolled.range() : size.height;
    const float moved = std::clamp(std::round(scrolled.offset), 0.0F, std::ceil(limit)) - offset;
    offset += moved;
    if (moved != 0) context.settled = false;
    // The content's request goes on to the area outside, moved by what was scrolled here; without
    // one, the outer request is put back.
    context.reveal = context.reveal ? std::optional(context.reveal->moved({0, -moved})) : outer_reveal;
    return size;
}

}  // namespace detail

Rect scroll_area(Ui& ui, std::string_view name, Content content) {
    return scroll_area(ui, name, {}, content);
}

Rect scroll_area(Ui& ui, std::string_view name, const ScrollOptions& options, Content content) {
    constexpr float MIN_HEIGHT = 64;
    detail::Context& context = ui.context();
    const Id id = ui.make_id(name);
    const detail::NestedScope scope(context);
    detail::FlexibleHeight* flexible = std::exchange(scope->flexible, nullptr);

    return detail::nest(ui, [&](Rect room) {
        const float left_over = flexible                         ? flexible->room - flexible->used
                                : std::isinf(options.max_height) ? room.height()
                                                                 : FILL;
        // If 460 of a room of 500 is used, the 40 left over is raised to 64, or to `min_height` if
        // that is more, and then cut to `max_height`.
        const float most =
            std::floor(std::min(options.max_height, std::max({MIN_HEIGHT, options.min_height, left_over})));
        const auto height_for = [&](Size inside) {
            return options.fixed_height ? most : std::min(most, std::ceil(inside.height));
        };
        // The view needs a height before the content runs, so it takes the one that scroll_view
        // remembered under this same id. The size returned below uses the new height.
        const Rect view =
            Rect::at(room.top_left(), {room.width(), height_for(context.recall(id.with("content")))});
        if (options.framed) {
            ui.painter().fill(view, theme::FIELD, theme::RADIUS);
            ui.painter().outline(view, theme::BORDER, 1, theme::RADIUS);
        }
        const float height =
            height_for(detail::scroll_view(ui, id, view, options.framed ? FRAMED_PADDING : Size{},
                                           std::max(most, options.content_height), content));
        if (flexible) flexible->used += height;
        return Size{room.width(), height};
    });
}

// Scrolls until the same rect comes twice in a row, so a layout that still moves is followed: with
// tops of 100, 80 and 80, the third call is the last to scroll.
void RevealOnce::follow(Ui& ui, Rect rect) {
    if (done_) return;
    done_ = last_ == rect;
    last_ = rect;
    ui.scroll_into_view(rect);
}

}  // namespace brisvane::ui
