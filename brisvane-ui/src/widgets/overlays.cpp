#include "brisvane/ui/overlays.hpp"

#include <algorithm>
#include <cmath>

#include "brisvane/base/utf8.hpp"
#include "brisvane/ui/drag.hpp"
#include "brisvane/ui/labels.hpp"
#include "widgets/parts.hpp"

namespace brisvane::ui {
namespace {

using detail::aligned_start;
using detail::Tier;

/// Between a dialog and the edges of its window.
constexpr float WINDOW_MARGIN = 12;
constexpr std::chrono::milliseconds TOOLTIP_DELAY{450};
constexpr std::size_t MAX_NOTE_CHARACTERS = 4000;

bool take_escape(Input& input) {
    bool pressed = false;
    input.take_if([&](const Event& event) {
        const auto* key = std::get_if<KeyEvent>(&event);
        if (!key || !key->pressed || key->key != Key::Escape) return false;
        // One Escape, however long it is held, dismisses one dialog.
        pressed = !key->repeat;
        return true;
    });
    return pressed;
}

/// Where a dialog stands while it is open. It is placed in the middle once its size is known, and stays
/// there as its content grows or shrinks, so that nothing moves under the pointer but what follows the
/// change. It moves up only as far as it must to stay in the window, and a resized window places it anew.
struct DialogPlace {
    Rect room;
    std::optional<float> top;
};

void draw_dialog(Ui& ui, Id id, const ModalOptions& options, Content content) {
    detail::Context& context = ui.context();
    const Rect room = ui.window_rect().inset(WINDOW_MARGIN);
    const Id rigid_id = id.with("rigid");
    auto& place = ui.state<DialogPlace>(id.with("place"));
    if (place.room != room) place = {.room = room};
    const float known_height = context.recall(id).height;
    const Size size{std::floor(std::min(options.width + 2 * theme::MARGIN, room.width())),
                    std::floor(std::min(known_height, room.height()))};
    const float top = place.top ? std::clamp(*place.top, room.top, room.bottom - size.height)
                                : aligned_start(Align::Center, room.top, room.bottom, size.height);
    const Rect frame = Rect::at({aligned_start(Align::Center, room.left, room.right, size.width), top}, size);
    detail::paint_raised(ui.painter(), frame, theme::LARGE_RADIUS);
    ui.interact(frame, {.role = Role::Dialog, .label = options.title, .sense = {.drag = true}});

    // Once placed, its lists grow only into the room below its top.
    const float below = place.top ? room.bottom - *place.top : room.height();
    detail::FlexibleHeight flexible{.room = below - context.recall(rigid_id).height,
                                    .spare = std::max(0.0F, room.bottom - frame.bottom)};
    context.scope.flexible = &flexible;
    const Size used = detail::scroll_view(ui, id, frame, {theme::MARGIN, theme::MARGIN}, room.height(), [&] {
        if (!options.title.empty()) {
            heading(ui, options.title);
            space(ui, 4);
        }
        content();
    });
    context.scope.flexible = nullptr;
    const float height = std::ceil(used.height);
    // The first size that holds is the one it is shown with.
    if (!place.top && known_height > 0 && std::abs(known_height - height) < 0.5F) place.top = top;
    context.remember(id, {0, height});
    context.remember(rigid_id, {0, std::ceil(used.height - flexible.used)});
}

/// A small box of text beside the pointer, kept within the window.
void draw_note(Ui& ui, Point pointer, std::string_view whole_text) {
    constexpr float MAX_WIDTH = 440;
    constexpr Size PADDING{9, 5};
    constexpr Point OFFSET{10, 20};
    const std::string_view text = first_characters(whole_text, MAX_NOTE_CHARACTERS);
    detail::in_layer(ui, Id("note"), Tier::Tooltip, {}, [&] {
        const Painter painter = ui.painter();
        const Rect window = ui.window_rect().inset(4);
        const TextStyle style{.size = theme::TEXT_SIZE - 1};
        const float wrap_width = std::min(MAX_WIDTH, window.width()) - 2 * PADDING.width;
        const Size measured = painter.measure(text, style, wrap_width);
        const Size size{measured.width + 2 * PADDING.width, measured.height + 2 * PADDING.height};
        Point corner = pointer + OFFSET;
        if (corner.y + size.height > window.bottom) corner.y = pointer.y - size.height - theme::GAP;
        corner = {std::round(std::max(window.left, std::min(corner.x, window.right - size.width))),
                  std::round(std::max(window.top, corner.y))};
        const Rect frame = Rect::at(corner, size);
        detail::paint_raised(painter, frame, theme::RADIUS);
        painter.text(corner + Point{PADDING.width, PADDING.height}, text, style, wrap_width);
        ui.context().scope.modal = ui.context().next_top_modal;
        ui.interact(frame, {.role = Role::Tooltip, .label = text});
    });
}

/// What the user works with, as against what is only read.
bool is_control(Role role) {
    const Role read_only[] = {Role::Label,   Role::Heading,     Role::Image, Role::Dialog,
                              Role::Tooltip, Role::ProgressBar, Role::Other};
    return std::ranges::find(read_only, role) == std::end(read_only);
}

/// Where a box of remarks that grows upwards from `room` must stop: below the controls of its dialog that
/// lie above it, so that it covers none.
float highest_box_top(const detail::Context& context, Rect room) {
    float top = context.window_rect.top + WINDOW_MARGIN;
    for (std::size_t index = 0; index < context.records.size(); ++index) {
        const WidgetRecord& widget = context.records[index];
        const Rect seen = widget.visible;
        if (context.record_modals[index] != context.scope.modal || !is_control(widget.role) || seen.empty())
            continue;
        if (seen.top < room.top && seen.right > room.left - TEXT_BOX_PADDING && seen.left < room.right)
            top = std::max(top, std::min(seen.bottom + theme::GAP, room.top));
    }
    return top;
}

}  // namespace

bool modal(Ui& ui, std::string_view name, const ModalOptions& options, Content content) {
    detail::Context& context = ui.context();
    const Id id = ui.make_id(name);
    context.next_top_modal = id;
    bool dismissed = false;
    detail::in_layer(ui, id, Tier::Modal, ui.window_rect(), [&] {
        context.scope.modal = id;
        context.scope.enabled = true;
        ui.painter().fill(ui.window_rect(), theme::BACKDROP);
        const Response backdrop =
            ui.interact(ui.window_rect(), {.sense = {.click = true}, .id = id.with("backdrop")});
        draw_dialog(ui, id, options, content);
        dismissed = !ui.blocked() && (take_escape(ui.input()) || backdrop.clicked);
    });
    return dismissed;
}

void button_row(Ui& ui, Content content) {
    space(ui);
    split_row(ui, {.wrap = true}, [] {}, content);
}

void button_row(Ui& ui, Content remarks, Content content) {
    constexpr float LINE_GAP = 2;
    detail::Context& context = ui.context();
    const Id id = ui.make_id("remarks");
    const float line = line_height(BODY_STYLE);
    const float lead = std::floor((theme::CONTROL_HEIGHT - line) / 2);
    // Two lines, the first level with the buttons' labels. More take the room below the dialog, where they
    // push nothing, and scroll once that is used up.
    const float kept = std::ceil(2 * line + LINE_GAP);
    const float spare = context.scope.flexible ? context.scope.flexible->spare : 0;
    const float most = std::floor(std::max(kept, context.recall(id).height + spare));
    const Id whole_id = id.with("whole");
    const auto lay_out_remarks = [&] {
        context.remember(whole_id, {0, column(ui, {.gap = LINE_GAP}, remarks).height()});
    };
    space(ui);
    split_row(
        ui, {.wrap = true},
        [&] {
            column(ui, {.gap = 0, .min_height = lead + kept}, [&] {
                space(ui, lead);
                const detail::NestedScope scope(context);
                scope->flexible = nullptr;
                // However long their words, they wrap or scroll beside the buttons, which stay put.
                scope->least_width = nullptr;
                if (context.recall(whole_id).height <= most) {
                    const Rect shown = scroll_area(ui, "remarks", {.max_height = most}, lay_out_remarks);
                    context.remember(id, {0, std::max(kept, shown.height())});
                    return;
                }
                // Too long for that room: they stand in a box over the texts above the buttons, from the
                // bottom of their room upwards, and scroll once they reach a control or the window's top.
                // Neither those controls nor the buttons beside them are covered.
                const Rect here = ui.available();
                const Rect over{here.left - TEXT_BOX_PADDING, highest_box_top(context, here), here.right,
                                here.top + most + TEXT_BOX_PADDING};
                text_box(ui, "remarks", over, Align::End, lay_out_remarks);
                context.remember(id, {0, kept});
            });
        },
        content);
}

DialogChoice dialog_buttons(Ui& ui, std::string_view main, std::string_view cancel,
                            const ButtonOptions& main_options) {
    return dialog_buttons(ui, main, cancel, main_options, [] {});
}

DialogChoice dialog_buttons(Ui& ui, std::string_view main, std::string_view cancel,
                            const ButtonOptions& main_options, Content remarks) {
    DialogChoice choice = DialogChoice::None;
    button_row(ui, remarks, [&] {
        if (button(ui, main, main_options)) choice = DialogChoice::Main;
        if (button(ui, cancel)) choice = DialogChoice::Cancel;
    });
    return choice;
}

Rect text_box(Ui& ui, std::string_view name, Rect over, Align vertical, Content content) {
    return floating(
        ui, name, {.within = over, .vertical = vertical, .margin = 0, .width = over.width()}, [&] {
            scroll_area(ui, name, {.max_height = std::floor(over.height() - 2 * TEXT_BOX_PADDING)}, content);
        });
}

Rect floating(Ui& ui, std::string_view name, const FloatingOptions& options, Content content) {
    detail::Context& context = ui.context();
    const Id id = ui.make_id(name);
    const Rect room = options.within.value_or(ui.window_rect()).inset(options.margin);
    const Size padding = options.framed ? Size{14, 10} : Size{};
    const Size size = context.recall(id);
    const Point corner{aligned_start(options.horizontal, room.left, room.right, size.width),
                       aligned_start(options.vertical, room.top, room.bottom, size.height)};
    const Rect frame = Rect::at(corner, size);
    const float width = std::floor(options.width > 0 ? std::min(options.width, room.width()) : room.width());

    detail::in_layer(ui, id, Tier::Floating, options.interactive ? frame : Rect{}, [&] {
        context.scope.opacity = options.opacity;
        if (options.framed)
            detail::paint_raised({*context.scope.layer.canvas, ui.window_rect(), options.opacity}, frame,
                                 theme::LARGE_RADIUS);
        const Rect bounds = Rect::at(corner, {width, room.height()}).inset(padding.width, padding.height);
        const Size used = detail::lay_out(ui, detail::LayoutCursor::column(bounds), content);
        context.remember(id, {options.width > 0 ? width : used.width + 2 * padding.width,
                              used.height + 2 * padding.height});
    });
    return frame;
}

void tooltip(Ui& ui, const Response& widget, std::string_view text) {
    if (text.empty()) return;
    detail::Context& context = ui.context();
    const auto record = std::find_if(context.records.rbegin(), context.records.rend(),
                                     [&](const WidgetRecord& other) { return other.id == widget.id; });
    if (record != context.records.rend()) record->description = text;
    if (!(widget.enabled ? widget.hovered : widget.contains_pointer)) return;
    if (context.tooltip.widget != widget.id) context.tooltip = {.widget = widget.id, .since = ui.now()};
    context.tooltip.text = text;
}

void detail::draw_pointer_notes(Ui& ui) {
    Context& context = ui.context();
    const std::optional<Point> pointer = ui.input().pointer();
    Tooltip& tip = context.tooltip;
    if (context.drag.item.has_value() && pointer && !context.drag.label.empty())
        draw_note(ui, *pointer, context.drag.label);
    if (tip.text.empty() || !pointer) {
        tip = {};
        return;
    }
    tip.dismissed |= ui.input().any_button_down();
    if (tip.dismissed) return;
    if (const auto waited = ui.now() - tip.since; waited < TOOLTIP_DELAY) {
        tip.position = *pointer;
        ui.window().repaint_after(TOOLTIP_DELAY - waited);
    } else {
        draw_note(ui, tip.position, tip.text);
    }
}

}  // namespace brisvane::ui
