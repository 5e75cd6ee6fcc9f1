#include "brisvane/ui/buttons.hpp"

#include <cmath>

#include "brisvane/ui/overlays.hpp"
#include "widgets/parts.hpp"

namespace brisvane::ui {
namespace {

constexpr float MIN_DIALOG_BUTTON_WIDTH = 72;

/// The width of a control around one line of text, cut to what is left.
float width_around(Ui& ui, std::string_view text, float extra, float most = FILL) {
    const float room = std::min(most, ui.context().scope.layout->text_width());
    return std::min(std::floor(room), ui.painter().line_width(text, {}, room) + extra);
}

void paint_button_face(Ui& ui, const Response& response, ButtonKind kind) {
    const Painter painter = ui.painter();
    if (kind == ButtonKind::Normal) {
        painter.fill(response.rect, theme::CONTROL, theme::RADIUS);
        painter.outline(response.rect, theme::BORDER.faded(0.6F), 1, theme::RADIUS);
    } else if (kind != ButtonKind::Flat) {
        painter.fill(response.rect, kind == ButtonKind::Primary ? theme::ACCENT : theme::DANGER,
                     theme::RADIUS);
    }
    detail::paint_hover(painter, response);
    ui.paint_focus(response);
}

struct Toggle {
    Response response;
    Rect mark;
};

/// Lays out a mark with a wrapping label after it, and draws the label.
Toggle toggle(Ui& ui, std::string_view label, Role role, bool selected) {
    constexpr float TEXT_LEFT = theme::MARK_SIZE + theme::GAP;
    const Painter painter = ui.painter();
    const float wrap_width = std::floor(ui.context().scope.layout->text_width()) - TEXT_LEFT;
    const Size text = painter.measure(label, {}, wrap_width);
    // In a row, two of them stand a little further apart than a label and its mark.
    const float trail =
        ui.context().scope.layout->band() ? std::clamp(wrap_width - text.width, 0.0F, theme::GAP) : 0;
    const Rect rect = ui.allocate({TEXT_LEFT + text.width + trail, text.height + 2});
    detail::keep_words_whole(ui, rect.left + TEXT_LEFT, label);
    const Response response =
        ui.interact(rect, {.role = role, .label = label, .sense = CLICKABLE, .selected = selected});
    painter.text({rect.left + TEXT_LEFT, rect.top + 1}, label, {}, wrap_width);
    return {response, Rect::at({rect.left, rect.top + 1 + (line_height({}) - theme::MARK_SIZE) / 2},
                               {theme::MARK_SIZE, theme::MARK_SIZE})};
}

void paint_mark(Ui& ui, const Toggle& toggle, bool selected, float radius) {
    const Painter painter = ui.painter();
    Response mark = toggle.response;
    mark.rect = toggle.mark;
    painter.fill(mark.rect, selected ? theme::ACCENT : theme::FIELD, radius);
    if (!selected) painter.outline(mark.rect, theme::STRONG_BORDER, 1, radius);
    detail::paint_hover(painter, mark, radius);
    ui.paint_focus(mark, radius);
}

/// Whether Enter presses the primary button of the dialog that is being drawn: it was pressed in a field of
/// one line of it, or while nothing had the focus. One that repeats presses nothing.
bool take_enter_of_dialog(Ui& ui) {
    detail::Context& context = ui.context();
    const Id dialog = context.scope.modal;
    if (!dialog || ui.blocked()) return false;
    if (context.entered_in == dialog) {
        context.entered_in = Id();
        return true;
    }
    if (ui.focused()) return false;
    bool pressed = false;
    ui.input().take_if([&](const Event& event) {
        const auto* key = std::get_if<KeyEvent>(&event);
        if (!key || !key->pressed || key->key != Key::Enter || key->modifiers != PLAIN) return false;
        pressed = !key->repeat;
        return true;
    });
    return pressed;
}

}  // namespace

Response button(Ui& ui, std::string_view label, const ButtonOptions& options) {
    const detail::NestedScope scope(ui.context());
    scope->enabled &= options.enabled;
    const bool plain = options.compact || options.kind == ButtonKind::Flat;
    const float padding = plain ? theme::GAP : theme::PADDING + 2;
    const float icon_room = options.icon == Icon::None ? 0 : detail::ICON_ROOM;
    const float least = std::max(options.min_width, plain ? 0 : MIN_DIALOG_BUTTON_WIDTH);
    const float natural = width_around(ui, label, 2 * padding + icon_room);
    const Rect rect = ui.allocate(
        {std::max(least, natural), options.compact ? theme::SMALL_CONTROL_HEIGHT : theme::CONTROL_HEIGHT});
    Response response =
        ui.interact(rect, {.role = Role::Button, .label = label, .sense = CLICKABLE, .id = options.id});
    if (options.pointer_only) {
        response.clicked = response.clicked_by_pointer;
    } else if (options.kind == ButtonKind::Primary && response.enabled) {
        response.clicked |= take_enter_of_dialog(ui);
    }

    paint_button_face(ui, response, options.kind);
    const bool filled = options.kind == ButtonKind::Primary || options.kind == ButtonKind::Danger;
    const Color color = options.text_color.value_or(filled ? theme::STRONG_TEXT : theme::TEXT);
    const Painter painter = ui.painter();
    Rect text = rect.inset(padding + (rect.width() - natural) / 2, 0);
    detail::cut_icon(painter, text, options.icon, color);
    const bool cut = painter.text_in(text, label, {.color = color});
    tooltip(ui, response, cut && options.tooltip.empty() ? label : options.tooltip);
    return response;
}

Response primary_button(Ui& ui, std::string_view label, bool enabled) {
    return button(ui, label, {.kind = ButtonKind::Primary, .enabled = enabled});
}

Response icon_button(Ui& ui, Icon icon, std::string_view label, bool enabled) {
    const detail::NestedScope scope(ui.context());
    scope->enabled &= enabled;
    const Response response = ui.interact(ui.allocate({ICON_BUTTON_SIZE, ICON_BUTTON_SIZE}),
                                          {.role = Role::Button, .label = label, .sense = CLICKABLE});
    paint_button_face(ui, response, ButtonKind::Flat);
    ui.painter().icon(icon, response.rect.center(), response.hovered ? theme::STRONG_TEXT : theme::WEAK_TEXT);
    tooltip(ui, response, label);
    return response;
}

Response checkbox(Ui& ui, std::string_view label, bool& value) {
    Toggle box = toggle(ui, label, Role::Checkbox, value);
    box.response.changed = box.response.clicked;
    if (box.response.changed) value = !value;
    paint_mark(ui, box, value, theme::RADIUS);
    if (value) ui.painter().icon(Icon::Check, box.mark.center(), theme::STRONG_TEXT, theme::MARK_SIZE - 2);
    return box.response;
}

Response radio_button(Ui& ui, std::string_view label, bool selected) {
    const Toggle dot = toggle(ui, label, Role::Radio, selected);
    paint_mark(ui, dot, selected, theme::MARK_SIZE / 2);
    if (selected) ui.painter().circle(dot.mark.center(), 3.5F, theme::STRONG_TEXT);
    return dot.response;
}

Response chip(Ui& ui, std::string_view label, bool selected) {
    constexpr float MAX_WIDTH = 220;
    constexpr float PADDING = 12;
    constexpr float RADIUS = theme::ROW_HEIGHT / 2;
    const Rect rect = ui.allocate({width_around(ui, label, 2 * PADDING, MAX_WIDTH), theme::ROW_HEIGHT});
    const Response response =
        ui.interact(rect, {.role = Role::Radio, .label = label, .sense = DRAGGABLE, .selected = selected});
    const Painter painter = ui.painter();
    painter.fill(rect, selected ? theme::ACCENT : theme::CONTROL, RADIUS);
    detail::paint_hover(painter, response, RADIUS);
    ui.paint_focus(response, RADIUS);
    const TextStyle style{.color = selected ? theme::STRONG_TEXT : theme::TEXT};
    if (painter.text_in(rect.inset(PADDING, 0), label, style)) tooltip(ui, response, label);
    return response;
}

bool page_tabs(Ui& ui, std::span<const std::string_view> titles, std::size_t& current) {
    const std::size_t before = current;
    const Painter painter = ui.painter();
    const float right = ui.available().right;
    const Rect strip = row(ui, {.gap = 2, .height = TAB_HEIGHT, .wrap = true}, [&] {
        for (std::size_t index = 0; index < titles.size(); ++index) {
            const bool selected = index == before;
            const Rect rect = ui.allocate({width_around(ui, titles[index], 2 * theme::PADDING), TAB_HEIGHT});
            const Response response = ui.interact(
                rect, {.role = Role::Tab, .label = titles[index], .sense = CLICKABLE, .selected = selected});
            if (response.clicked) current = index;
            detail::paint_hover(painter, response);
            ui.paint_focus(response);
            painter.text_in(rect, titles[index], {.color = selected ? theme::STRONG_TEXT : theme::WEAK_TEXT},
                            Align::Center);
            if (selected)
                painter.fill({rect.left, rect.bottom - 2, rect.right, rect.bottom}, theme::ACCENT_LINE);
        }
    });
    painter.fill({strip.left, strip.bottom - 1, right, strip.bottom}, theme::BORDER);
    space(ui, 4);
    return current != before;
}

namespace {

constexpr float TAB_CLOSE_SIDE = 20;
/// Before the title, and after it with the close mark.
constexpr float TAB_LEAD = 12;
constexpr float TAB_TRAIL = TAB_CLOSE_SIDE + 12;

}  // namespace

float tab_width(Ui& ui, std::string_view title, float most) {
    return ui.painter().line_width(title, {}, most) + TAB_LEAD + TAB_TRAIL;
}

TabResponse tab(Ui& ui, std::string_view title, const TabOptions& options) {
    constexpr float RADIUS = 6;
    const Painter painter = ui.painter();
    const float width = std::min(options.max_width, tab_width(ui, title, options.max_width));
    const Rect rect = ui.allocate({std::max(width, TAB_TRAIL), TAB_HEIGHT});
    const Response body = ui.interact(rect, {.role = Role::Tab,
                                             .label = title,
                                             .sense = DRAGGABLE,
                                             .selected = options.selected,
                                             .id = options.id});
    const Rect mark =
        Rect::around({rect.right - TAB_TRAIL / 2, rect.center().y}, {TAB_CLOSE_SIDE, TAB_CLOSE_SIDE});
    const Response close = ui.interact(mark, {.role = Role::Button,
                                              .label = options.close_label,
                                              .sense = CLICKABLE,
                                              .id = body.id.with("close")});

    // Only the upper corners are round, so that the tab stands on what it shows.
    const Painter face = painter.clipped(rect);
    const Rect shape{rect.left, rect.top, rect.right, rect.bottom + RADIUS};
    Color ink = options.weak ? theme::HINT_TEXT : options.selected ? theme::STRONG_TEXT : theme::WEAK_TEXT;
    if (options.warning) {
        face.fill(shape, theme::WARNING_TEXT.faded(options.selected ? 1 : 0.45F), RADIUS);
        ink = options.selected ? Color{} : theme::STRONG_TEXT;
    } else if (options.selected) {
        face.fill(shape, theme::RAISED, RADIUS);
        face.fill({rect.left, rect.bottom - 2, rect.right, rect.bottom}, theme::ACCENT_LINE);
    }
    if (!options.selected && (body.hovered || close.hovered)) face.fill(shape, theme::HOVER, RADIUS);
    ui.paint_focus(body);
    painter.text_in({rect.left + TAB_LEAD, rect.top, rect.right - TAB_TRAIL, rect.bottom}, title,
                    {.color = ink});
    detail::paint_hover(painter, close);
    ui.paint_focus(close);
    painter.icon(Icon::Close, mark.center(), ink, theme::ICON_SIZE - 2);
    tooltip(ui, close, options.close_label);
    return {body, close};
}

}  // namespace brisvane::ui
