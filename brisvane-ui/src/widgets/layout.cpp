/*
 * Arranges content in rows, columns, cards, panels and forms by giving it a rectangle to fill and
 * reporting the size it used to the surrounding layout. Sizes needed before the content is drawn
 * come from an earlier frame: they are recalled under an id, used for the placement, then measured
 * again and remembered. Settings such as the clip, the id and the form's label width travel down
 * through the scope, and a NestedScope limits each change to the content it is meant for.
 */
#include "brisvane/ui/layout.hpp"

#include <cmath>

#include "brisvane/ui/labels.hpp"
#include "widgets/parts.hpp"

namespace brisvane::ui {
namespace {

using detail::lay_out;
using detail::LayoutCursor;
using detail::nest;
using detail::NestedScope;

constexpr float CARD_PADDING = 12;
constexpr float FORM_GAP = 16;
/// Of a form's width; longer labels wrap.
constexpr float MAX_FORM_LABEL_SHARE = 0.45F;

/// A row inside a row is as high as that.
RowOptions inherited_row(Ui& ui) {
    return {.height = ui.context().scope.layout->band().value_or(theme::CONTROL_HEIGHT)};
}

Size padded(Size size, Size padding) {
    return {size.width + 2 * padding.width, size.height + 2 * padding.height};
}

}  // namespace

Rect row(Ui& ui, Content content) {
    return row(ui, inherited_row(ui), content);
}

Rect row(Ui& ui, const RowOptions& options, Content content) {
    return nest(ui, [&](Rect room) { return lay_out(ui, LayoutCursor::row(room, options), content); });
}

Rect split_row(Ui& ui, Content start, Content end) {
    return split_row(ui, inherited_row(ui), start, end);
}

Rect split_row(Ui& ui, const RowOptions& options, Content start, Content end) {
    detail::Context& context = ui.context();
    const Id id = ui.make_id("split row");
    return nest(ui, [&](Rect room) {
        // The width of the end, and as its height the least width of the start.
        const Size known = context.recall(id);
        const auto [end_width, start_least] = known;
        // With a room from 0 to 300, a gap of 8 and an end 100 wide, the end begins at 200 and the
        // start gets 192. If the start needs at least 210, the end goes below and the start gets
        // all 300.
        const float end_left = std::max(room.left, std::floor(room.right - end_width));
        // Where the start would have to break a word beside the end, the end goes below it.
        const bool stacked =
            !options.end_beside && end_width > 0 && end_left - options.gap - room.left < start_least;
        detail::LeastWidth least{.left = room.left};
        Size first;
        Size last;
        {
            const NestedScope scope(context);
            scope->least_width = &least;
            first = lay_out(ui,
                            LayoutCursor::row({room.left, room.top,
                                               stacked ? room.right : end_left - options.gap, room.bottom},
                                              options),
                            start);
        }
        const float end_top = stacked ? room.top + first.height + options.gap : room.top;
        {
            const NestedScope scope(context);
            scope->least_width = nullptr;
            // The room is moved, not narrowed: the end has the full width to lay itself out in, so
            // it can report more than the width remembered for it and be placed farther left next
            // time.
            last = lay_out(
                ui, LayoutCursor::row(room.moved({end_left - room.left, end_top - room.top}), options), end);
        }
        // As it usually is: then the frame need not look it up again.
        if (const Size now{last.width, least.width}; now != known) context.remember(id, now);
        // Both inner scopes have ended, so this is the surrounding layout's tracker. It is told
        // the wider of the two parts and not their sum, because they can be stacked.
        if (detail::LeastWidth* outer = context.scope.least_width)
            outer->reach(room.left + std::max(least.width, last.width));
        const float height = stacked ? end_top - room.top + last.height : std::max(first.height, last.height);
        return Size{room.width(), height};
    });
}

Rect align_right(Ui& ui, Content content) {
    return split_row(ui, [] {}, content);
}

Rect column(Ui& ui, Content content) {
    return column(ui, {}, content);
}

Rect column(Ui& ui, const ColumnOptions& options, Content content) {
    return nest(ui, [&](Rect room) {
        // A set width is an upper limit and also the width reported, even if the content uses
        // less. Without one, the column reports what its content used.
        if (options.width > 0) room.right = room.left + std::min(options.width, room.width());
        const Size used = lay_out(ui, LayoutCursor::column(room, options.gap, options.align), content);
        return Size{options.width > 0 ? room.width() : used.width, std::max(used.height, options.min_height)};
    });
}

Rect indented(Ui& ui, Content content) {
    return nest(ui, [&](Rect room) {
        // The indent is taken off the room and added to the result, because the size returned
        // counts from the unindented left edge.
        room.left += theme::INDENT;
        const Size used = lay_out(ui, LayoutCursor::column(room), content);
        return Size{used.width + theme::INDENT, used.height};
    });
}

Rect card(Ui& ui, Content content) {
    const Id id = ui.make_id("card");
    return nest(ui, [&](Rect room) {
        // The background must be painted before the content that lies on it, so its height is the
        // remembered one. Content 100 high makes a card of 124.
        const Rect frame = Rect::at(room.top_left(), {room.width(), ui.context().recall(id).height});
        const Painter painter = ui.painter();
        // In a dialog, which is raised itself, a lighter tint sets it off.
        painter.fill(frame, ui.context().scope.modal ? theme::STRIPE : theme::RAISED, theme::LARGE_RADIUS);
        painter.outline(frame, theme::BORDER, 1, theme::LARGE_RADIUS);
        const Size used = lay_out(ui, LayoutCursor::column(room.inset(CARD_PADDING)), content);
        const float height = used.height + 2 * CARD_PADDING;
        ui.context().remember(id, {0, height});
        return Size{room.width(), height};
    });
}

void place(Ui& ui, Rect rect, Content content) {
    const NestedScope scope(ui.context());
    // Content is cut at the rectangle and also at the clip already in force, so a place inside a
    // scrolled area does not paint outside that area.
    scope->clip = scope->clip.intersection(rect);
    lay_out(ui, LayoutCursor::column(rect), content);
}

void space(Ui& ui, float length) {
    ui.context().scope.layout->skip(length);
}

void separator(Ui& ui) {
    constexpr float ROOM_IN_MENU = 9;
    const detail::Scope& scope = ui.context().scope;
    if (const auto band = scope.layout->band()) {
        ui.painter().fill(ui.allocate({1, *band - theme::GAP}), theme::BORDER);
    } else {
        // In a menu the line stands in the middle of its room: of a height of 9, the inset takes 4
        // above and 4 below.
        const float height = scope.menu ? ROOM_IN_MENU : 1;
        ui.painter().fill(ui.allocate({ui.available().width(), height}).inset(0, (height - 1) / 2),
                          theme::BORDER);
    }
}

void enabled_if(Ui& ui, bool enabled, Content content) {
    const NestedScope scope(ui.context());
    // Combined with the surrounding state, so that true inside a disabled scope enables nothing.
    scope->enabled &= enabled;
    content();
}

void id_scope(Ui& ui, std::string_view name, Content content) {
    const NestedScope scope(ui.context());
    scope->id = scope->id.with(name);
    content();
}

void id_scope(Ui& ui, std::uint64_t number, Content content) {
    const NestedScope scope(ui.context());
    scope->id = scope->id.with(number);
    content();
}

Rect panel(Ui& ui, const PanelOptions& options, Content content) {
    detail::Context& context = ui.context();
    const Id id = ui.make_id("panel");
    const bool level = options.side == Side::Top || options.side == Side::Bottom;
    // Read before the cut takes the strip away, since a panel that fits its content lays it out
    // against the full size.
    const Rect room = ui.available();
    const Size known = context.recall(id);
    const Rect strip = context.scope.layout->cut(options.side, options.size > 0 ? options.size
                                                               : level          ? known.height
                                                                                : known.width);
    // A disabled panel dims its content, and stays opaque itself.
    Painter(*context.scope.layer.canvas, context.scope.clip).fill(strip, options.fill);

    const NestedScope scope(context);
    scope->clip = scope->clip.intersection(strip);
    // A panel without a fixed size offers its content the whole room, so that it can ask for more
    // than the remembered strip. The clip hides the excess until the next frame.
    const Rect bounds = options.size > 0 ? strip : Rect::at(strip.top_left(), room.size());
    const Size used = lay_out(
        ui, LayoutCursor::column(bounds.inset(options.padding.width, options.padding.height)), content);
    // Only the thickness of the strip is kept: the height at the top or bottom, the width at the
    // other sides.
    if (options.size <= 0)
        context.remember(id, padded(level ? Size{0, used.height} : Size{used.width, 0}, options.padding));
    return strip;
}

void page(Ui& ui, Content content) {
    page(ui, FILL, content);
}

void page(Ui& ui, float max_width, Content content) {
    const Rect room = ui.available();
    const float margin = std::max(theme::MARGIN, std::floor((room.width() - max_width) / 2));
    // The size is at least 1 because panel takes 0 to mean that it should fit its content. With a
    // limit of 600, a room 1000 wide gets margins of 200, unless theme::MARGIN is larger.
    panel(ui,
          {.size = std::max(1.0F, room.height()),
           .padding = {margin, theme::MARGIN},
           .fill = theme::BACKGROUND},
          content);
}

Rect form(Ui& ui, Content content) {
    const Id id = ui.make_id("form");
    float widest = 0;
    const NestedScope scope(ui.context());
    // The rows use the widest label remembered from before, up to 0.45 of the room, or about 270
    // in a form 600 wide. This frame's widest is collected in a local that the scope points to;
    // the local is declared before the scope, so it outlives that pointer.
    scope->form_label_width =
        std::min(ui.context().recall(id).width, std::floor(ui.available().width() * MAX_FORM_LABEL_SHARE));
    scope->widest_form_label = &widest;
    const Rect rect = column(ui, content);
    ui.context().remember(id, {widest, 0});
    return rect;
}

float form_label_room(Ui& ui, std::string_view label) {
    const float width = ui.painter().measure(label).width;
    if (float* widest = ui.context().scope.widest_form_label) *widest = std::max(*widest, width);
    return width;
}

Rect form_row(Ui& ui, std::string_view label, Content content) {
    const NestedScope scope(ui.context());
    const float whole_label = form_label_room(ui, label);
    // Until the form knows its widest label, each row's own: a column of no width would wrap the labels
    // letter by letter into a form many times its height, which the dialog would keep room for.
    const float label_width =
        scope->widest_form_label && scope->form_label_width > 0 ? scope->form_label_width : whole_label;
    // A label wider than its column may wrap. Only a single piece that is wider than the column
    // forces the fields below.
    const bool label_breaks = whole_label > label_width && ui.painter().widest_piece(label) > label_width;
    scope->id = ui.make_id(label);
    const Id fields_id = scope->id.with("fields");
    detail::Context& context = ui.context();
    return nest(ui, [&](Rect room) {
        // Where the label's column is too narrow for a word of the label, or the fields' column for a word
        // of theirs, the fields go below their label, in the width of the form. A row without a label keeps
        // to the column.
        const float fields_least = label.empty() ? 0 : context.recall(fields_id).width;
        // In a row 400 wide with a label column of 180 and the gap of 16, the fields have 204. If
        // they need 220, they go below the label.
        const bool stacked =
            !label.empty() && (label_breaks || fields_least > room.width() - label_width - FORM_GAP);
        const Rect left{room.left, room.top, stacked ? room.right : room.left + label_width, room.bottom};
        const Size caption = lay_out(ui, LayoutCursor::row(left), [&] {
            if (!label.empty()) ui::label(ui, label);
        });
        // Set after the caption is laid out, so that only the fields find the label in their
        // scope.
        scope->form_label = label;
        const Rect right = stacked ? room.moved({0, caption.height + theme::GAP})
                                   : Rect{left.right + FORM_GAP, room.top, room.right, room.bottom};
        // Measured from the fields' own left edge, so the least width means the same whether they
        // stand beside the label or below it.
        detail::LeastWidth least{.left = right.left};
        scope->least_width = label.empty() ? nullptr : &least;
        const Size fields = lay_out(ui, LayoutCursor::row(right), content);
        if (!label.empty() && least.width != fields_least) context.remember(fields_id, {least.width, 0});
        if (stacked)
            return Size{std::max(caption.width, fields.width), caption.height + theme::GAP + fields.height};
        return Size{label_width + FORM_GAP + fields.width, std::max(caption.height, fields.height)};
    });
}

}  // namespace brisvane::ui
