#include "brisvane/ui/fields.hpp"

#include <charconv>
#include <utility>

#include <fmt/format.h>

#include "brisvane/base/text.hpp"
#include "widgets/parts.hpp"
#include "widgets/text_editor.hpp"

namespace brisvane::ui {
namespace {

using detail::TextBuffer;

constexpr Sense FIELD_SENSE{.click = true, .drag = true, .focus = true, .keys = true};
constexpr Size FIELD_PADDING{8, 4};
constexpr float NUMBER_FIELD_WIDTH = 96;
constexpr float SLIDER_WIDTH = 240;
constexpr std::size_t MAX_NUMBER_CHARACTERS = 24;

void paint_field(Ui& ui, const Response& field) {
    const Painter painter = ui.painter();
    painter.fill(field.rect, theme::FIELD, theme::RADIUS);
    const Color border =
        field.focused ? theme::ACCENT_LINE : theme::STRONG_BORDER.faded(field.hovered ? 1 : 0.6F);
    painter.outline(field.rect, border, 1, theme::RADIUS);
}

/// The area for `lines` lines of text in the middle of a field.
Rect text_area(Rect field, const TextStyle& style, int lines = 1) {
    const float height = line_height(style) * static_cast<float>(lines);
    const float top = std::round(field.center().y - height / 2);
    return {field.left + FIELD_PADDING.width, top, field.right - FIELD_PADDING.width, top + height};
}

Response draw_field(Ui& ui, TextBuffer buffer, const TextFieldOptions& options) {
    const std::string name = detail::field_name(ui, options.label, options.hint);
    const Id id = options.id ? options.id : ui.make_id("field " + name);
    if (options.auto_focus) ui.focus_if_free(id);
    const TextStyle style = options.monospace ? MONOSPACE_STYLE : BODY_STYLE;
    const int lines = std::max(1, options.lines);
    const float height = std::max(theme::CONTROL_HEIGHT,
                                  line_height(style) * static_cast<float>(lines) + 2 * FIELD_PADDING.height);
    Response response = ui.interact(ui.allocate({detail::fitting_width(ui, options.width), height}),
                                    {.role = buffer.is_secret() ? Role::SecretField : Role::TextField,
                                     .label = name,
                                     .sense = FIELD_SENSE,
                                     .value = buffer.is_secret() ? std::string_view() : buffer.view(),
                                     .id = id});
    if (response.hovered || response.held) ui.set_pointer_shape(PointerShape::Text);
    paint_field(ui, response);
    Rect area = text_area(response.rect, style, lines);
    detail::cut_icon(ui.painter(), area, options.icon, theme::HINT_TEXT);

    const detail::EditResult edit =
        detail::edit_text(ui, response, area, buffer,
                          {.style = style,
                           .wrap_width = lines > 1 ? std::optional(area.width()) : std::nullopt,
                           .max_characters = options.max_characters,
                           .masked = buffer.is_secret() && !options.echo,
                           .keep_end = options.keep_end});
    if (buffer.view().empty() && !edit.composing) {
        ui.painter().text_in(Rect::at(area.top_left(), {area.width(), line_height(style)}), options.hint,
                             {.color = theme::HINT_TEXT});
    }
    response.clicked = false;
    response.changed = edit.changed;
    response.submitted = edit.submitted;
    if (edit.submitted && options.enter_presses_primary) detail::press_primary_of_dialog(ui);
    return response;
}

std::string number_text(double value, const NumberOptions& options) {
    return fmt::format("{:.{}f}", value, options.decimals);
}

double smallest_step(const NumberOptions& options) {
    return std::pow(10.0, -options.decimals);
}

/// Rounds, limits and stores a value; true if that changes it.
bool set_number(double& value, double wanted, const NumberOptions& options) {
    const double factor = std::pow(10.0, options.decimals);
    // Adding zero turns a negative zero, which would be shown with its sign, into a plain one.
    const double allowed = std::clamp(std::round(wanted * factor) / factor, options.min, options.max) + 0.0;
    return std::exchange(value, allowed) != allowed;
}

std::optional<double> parse_number(std::string_view text) {
    text = trim(text);
    double number = 0;
    const auto parsed =
        std::from_chars(text.data(), text.data() + text.size(), number, std::chars_format::fixed);
    return parsed.ec == std::errc() && std::isfinite(number) ? std::optional(number) : std::nullopt;
}

/// -1, 0 or 1.
double take_step(Input& input, Key down, Key up) {
    return (input.take_key(up) ? 1 : 0) - (input.take_key(down) ? 1 : 0);
}

struct NumberDraft {
    std::optional<std::string> text;
    /// The value when the text last agreed with it.
    double value = 0;
};

void type_number(Ui& ui, Response& response, double& value, const NumberOptions& options) {
    auto& draft = ui.state<NumberDraft>(response.id.with("draft"));
    if (const double steps = take_step(ui.input(), Key::Down, Key::Up); steps != 0) {
        response.changed =
            set_number(value, value + steps * std::max(smallest_step(options), options.speed), options);
    }
    const bool fresh = !draft.text || draft.value != value;
    if (fresh) draft.text = number_text(value, options);

    TextBuffer buffer(*draft.text);
    const detail::EditResult edit =
        detail::edit_text(ui, response, text_area(response.rect, {}), buffer,
                          {.max_characters = MAX_NUMBER_CHARACTERS, .select_all = fresh});
    // The value follows every key, so it is right whenever and however the field is left.
    if (const auto typed = parse_number(*draft.text); typed && edit.changed)
        response.changed |= set_number(value, *typed, options);
    draft.value = value;
    response.submitted = edit.submitted;
    if (edit.submitted) {
        draft.text.reset();
        detail::press_primary_of_dialog(ui);
    }
}

void drag_number(Ui& ui, Response& response, double& value, const NumberOptions& options) {
    if (response.clicked) ui.focus(response.id);
    if (const auto pointer = ui.input().pointer(); response.dragged && pointer) {
        auto& start = ui.state<double>(response.id.with("start"));
        if (response.drag_started) start = value;
        response.changed =
            set_number(value, start + (pointer->x - response.press_origin.x) * options.speed, options);
        ui.set_pointer_shape(PointerShape::ResizeSideways);
    }
    ui.painter().text_in(text_area(response.rect, {}), number_text(value, options).append(options.suffix));
}

void follow_slider_keys(Ui& ui, Response& response, double& value, const NumberOptions& options) {
    constexpr double KEY_STEPS = 100;
    const double range = options.max - options.min;
    const double change =
        take_step(ui.input(), Key::Left, Key::Right) * std::max(smallest_step(options), range / KEY_STEPS) +
        take_step(ui.input(), Key::Home, Key::End) * range;
    if (change != 0) response.changed = set_number(value, value + change, options);
}

}  // namespace

Response text_field(Ui& ui, std::string& text, const TextFieldOptions& options) {
    return draw_field(ui, options.read_only ? TextBuffer(std::string_view(text)) : TextBuffer(text), options);
}

Response secret_field(Ui& ui, Secret& secret, const TextFieldOptions& options) {
    return draw_field(ui, TextBuffer(secret), options);
}

Response number_field(Ui& ui, double& value, const NumberOptions& options) {
    const std::string name = detail::field_name(ui, options.label);
    const Rect rect =
        ui.allocate({options.width > 0 ? detail::fitting_width(ui, options.width) : NUMBER_FIELD_WIDTH,
                     theme::CONTROL_HEIGHT});
    const std::string shown = number_text(value, options);
    Response response = ui.interact(rect, {.role = Role::NumberField,
                                           .label = name,
                                           .sense = FIELD_SENSE,
                                           .value = shown,
                                           .id = ui.make_id("number " + name)});
    if (response.hovered) ui.set_pointer_shape(PointerShape::Text);
    paint_field(ui, response);
    (response.focused ? type_number : drag_number)(ui, response, value, options);
    response.clicked = false;
    return response;
}

Response slider(Ui& ui, double& value, const NumberOptions& options) {
    constexpr float HANDLE = 16;
    constexpr float RAIL = 4;
    const Painter painter = ui.painter();
    const std::string name = detail::field_name(ui, options.label);
    const std::string shown = number_text(value, options);
    const Rect rect = ui.allocate(
        {detail::fitting_width(ui, options.width > 0 ? options.width : SLIDER_WIDTH), theme::CONTROL_HEIGHT});
    const float value_width =
        painter.line_width(number_text(options.max, options).append(options.suffix)) + theme::GAP + 2;
    const Rect track{rect.left, rect.top, rect.right - (options.show_value ? value_width : 0), rect.bottom};
    Response response = ui.interact(track, {.role = Role::Slider,
                                            .label = name,
                                            .sense = FIELD_SENSE,
                                            .value = shown,
                                            .id = ui.make_id("slider " + name)});

    const Rect travel = track.inset(HANDLE / 2, (track.height() - RAIL) / 2);
    const double range = options.max - options.min;
    auto& was_held = ui.state<bool>(response.id);
    response.drag_stopped = std::exchange(was_held, response.held) && !response.held;
    if (const auto pointer = ui.input().pointer(); pointer && (response.held || response.drag_stopped)) {
        response.changed = set_number(
            value, options.min + range * (pointer->x - travel.left) / std::max(1.0F, travel.width()),
            options);
    } else if (response.focused) {
        follow_slider_keys(ui, response, value, options);
    }
    response.clicked = false;

    const auto fraction =
        static_cast<float>(range > 0 ? std::clamp((value - options.min) / range, 0.0, 1.0) : 0);
    const Point center{travel.left + travel.width() * fraction, travel.center().y};
    painter.fill({track.left, travel.top, track.right, travel.bottom}, theme::PRESSED, RAIL / 2);
    painter.fill({track.left, travel.top, center.x, travel.bottom}, theme::ACCENT, RAIL / 2);
    // Dimming the handle as a colour, not by its opacity, keeps the rail from showing through.
    const Color handle = !ui.enabled()                       ? theme::HINT_TEXT
                         : response.hovered || response.held ? theme::STRONG_TEXT
                                                             : theme::TEXT;
    Painter(*ui.context().scope.layer.canvas, painter.clip(), ui.context().scope.opacity)
        .circle(center, HANDLE / 2 - 1, handle);
    ui.paint_focus(response);
    painter.text_in({track.right, rect.top, rect.right, rect.bottom},
                    options.show_value ? number_text(value, options).append(options.suffix) : "", {},
                    Align::End);
    return response;
}

}  // namespace brisvane::ui
