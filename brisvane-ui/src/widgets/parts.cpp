/*
 * Holds the layout, layer and painting helpers that the widgets share. Those that run a callback
 * swap in their own layout or scope around it, and containers whose place depends on their size
 * rely on the size remembered from an earlier frame.
 */
#include "widgets/parts.hpp"

#include <cmath>

namespace brisvane::ui::detail {

Size lay_out(Ui& ui, LayoutCursor layout, Content content) {
    const NestedScope scope(ui.context());
    scope->layout = &layout;
    content();
    return layout.used();
}

Rect nest(Ui& ui, FunctionRef<Size(Rect room)> fill) {
    Context& context = ui.context();
    const LayoutCursor& outer = *context.scope.layout;
    // Without alignment the place doesn't depend on the size, so the content can be laid out first
    // and its room claimed afterwards.
    if (!outer.aligns()) return ui.allocate(fill(outer.available()));

    const Id id = ui.make_id("container");
    const Point corner = outer.peek(context.recall(id)).top_left();
    const Size size = fill(Rect::at(corner, {outer.text_width(), outer.available().height()}));
    context.remember(id, size);
    return ui.allocate(size);
}

void in_layer(Ui& ui, Id id, Tier tier, Rect solid, Content content) {
    Context& context = ui.context();
    // Copied because the scope is replaced whole below. Fields not named there, such as the menu
    // or the flexible height, fall back to their defaults, and the tier is never lower than the
    // outer layer's.
    const Scope outer = context.scope;
    const NestedScope scope(context);
    context.scope = {.id = id,
                     .layer = context.layers.add(id, std::max(tier, outer.layer.tier), solid),
                     .modal = outer.modal,
                     .clip = context.window_rect,
                     .enabled = outer.enabled,
                     .layout = outer.layout};
    // Nothing in a layer scrolls what the layer was opened from.
    const std::optional<Rect> reveal = context.reveal;
    content();
    context.reveal = reveal;
}

void paint_raised(const Painter& painter, Rect rect, float radius) {
    constexpr int SHADOW_RINGS = 5;
    constexpr float RING_WIDTH = 2;
    for (int ring = 1; ring <= SHADOW_RINGS; ++ring) {
        const float reach = RING_WIDTH * static_cast<float>(ring);
        // The rings reach 2 to 10 beyond the box with strokes 4 to 12 wide, so they overlap. The
        // fill must follow, to cover what falls inside.
        painter.outline(rect.inset(-reach).moved({0, 2}), theme::SHADOW, reach + 2, radius + reach);
    }
    painter.fill(rect, theme::RAISED, radius);
    painter.outline(rect, theme::BORDER, 1, radius);
}

void paint_hover(const Painter& painter, const Response& response, float radius) {
    if (response.hovered) painter.fill(response.rect, response.held ? theme::PRESSED : theme::HOVER, radius);
}

void keep_words_whole(Ui& ui, float left, std::string_view text, const TextStyle& style) {
    // Without a `least_width` in the scope nobody is measuring, and the words may wrap or be cut.
    if (LeastWidth* least = ui.context().scope.least_width)
        least->reach(left + ui.painter().widest_piece(text, style));
}

void press_primary_of_dialog(Ui& ui) {
    Context& context = ui.context();
    // Outside a dialog this does nothing.
    if (context.scope.modal) context.entered_in = context.scope.modal;
}

float fitting_width(Ui& ui, float wanted) {
    // An infinite width asks for all that is available. A finite one is only capped: 200 with
    // 150.6 left gives 150.
    const float left = std::isinf(wanted) ? ui.available().width() : ui.context().scope.layout->text_width();
    return std::min(wanted, std::floor(left));
}

std::string field_name(Ui& ui, std::string_view label, std::string_view hint) {
    const Context& context = ui.context();
    // The first name that isn't empty wins, and the last label drawn is the final resort. Combos
    // build their id from the result, so a changed order would change their ids.
    for (const std::string_view name : {label, context.scope.form_label, hint}) {
        if (!name.empty()) return std::string(name);
    }
    return context.last_label ? context.records[*context.last_label].label : std::string();
}

// Shrinks the caller's `rect` by the icon's room, so that text drawn into it next stays clear of
// the icon.
void cut_icon(const Painter& painter, Rect& rect, Icon icon, Color color, Align side) {
    if (icon == Icon::None) return;
    const float half = theme::ICON_SIZE / 2;
    if (side == Align::Start) {
        painter.icon(icon, {rect.left + half, rect.center().y}, color);
        rect.left += ICON_ROOM;
    } else {
        painter.icon(icon, {rect.right - half, rect.center().y}, color);
        rect.right -= ICON_ROOM;
    }
}

}  // namespace brisvane::ui::detail
