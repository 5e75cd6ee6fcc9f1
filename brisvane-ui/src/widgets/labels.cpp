/*
 * Draws labels in several styles, icons, progress bars and a spinner. The text functions pass
 * their style, options and role to draw_label, which measures the text, takes room from the
 * current layout, registers the widget and only then paints it. The order matters, because the
 * response decides whether the text is painted plainly or handed to the text editor. The spinner
 * keeps no state and takes its position from the clock.
 */
#include "brisvane/ui/labels.hpp"

#include <cmath>
#include <numbers>

#include "brisvane/ui/overlays.hpp"
#include "widgets/parts.hpp"
#include "widgets/text_editor.hpp"

namespace brisvane::ui {
namespace {

Response draw_label(Ui& ui, std::string_view text, const LabelOptions& options, Role role) {
    detail::Context& context = ui.context();
    const Painter painter = ui.painter();
    const float width = std::min(options.max_width, std::floor(context.scope.layout->text_width()));
    const float line = line_height(options.style);
    const Size size = options.elide
                          ? Size{std::min(width, painter.line_width(text, options.style, width)), line}
                          : painter.measure(text, options.style, width);
    // In a row, the first of several lines stands where a single line would.
    const auto band = context.scope.layout->band();
    // With a band of 28 and lines of 18, a text 36 high gets a lead of 5: 46 is allocated, and the
    // inset leaves the middle 36 for the text.
    const float lead = band && size.height > line ? std::max(0.0F, std::floor((*band - line) / 2)) : 0;
    const Rect rect = ui.allocate({size.width, size.height + 2 * lead}).inset(0, lead);
    // A cut text shrinks as far as it must; one that wraps would break its words.
    if (!options.elide) detail::keep_words_whole(ui, rect.left, text, options.style);

    // An elided label is not selectable, since its branch below paints a cut text and does not
    // reach the editor.
    const bool selectable = options.selectable && !options.elide;
    const Response response =
        ui.interact(rect, {.role = role, .label = text, .sense = {.drag = selectable, .keys = selectable}});
    context.last_label = context.records.size() - 1;
    if (options.elide) {
        const bool elided = options.keep_end ? painter.text_end_in(rect, text, options.style)
                                             : painter.text_in(rect, text, options.style);
        if (elided) tooltip(ui, response, text);
    } else if (response.focused || (selectable && response.held)) {
        // The buffer is built anew from the text on each call, so what the editor leaves in it
        // does not reach the caller's text.
        detail::TextBuffer buffer(text);
        detail::edit_text(ui, response, rect, buffer, {.style = options.style, .wrap_width = width});
    } else if (painter.is_visible(rect)) {
        painter.text(rect.top_left(), text, options.style, width);
    }
    if (selectable && response.hovered) ui.set_pointer_shape(PointerShape::Text);
    return response;
}

}  // namespace

Response label(Ui& ui, std::string_view text, const LabelOptions& options) {
    return draw_label(ui, text, options, Role::Label);
}

Response heading(Ui& ui, std::string_view text) {
    return draw_label(ui, text, {.style = HEADING_STYLE}, Role::Heading);
}

Response section(Ui& ui, std::string_view text) {
    // The gap sets a section off from what precedes it; the first one in a layout gets none.
    if (!ui.context().scope.layout->empty()) space(ui);
    return draw_label(ui, text, {.style = STRONG_STYLE}, Role::Heading);
}

Response weak_label(Ui& ui, std::string_view text) {
    return label(ui, text, {.style = WEAK_STYLE});
}

Response warning_label(Ui& ui, std::string_view text) {
    return label(ui, text, {.style = WARNING_STYLE});
}

Response error_label(Ui& ui, std::string_view text) {
    return label(ui, text, {.style = ERROR_STYLE});
}

Response monospace_label(Ui& ui, std::string_view text) {
    return label(ui, text, {.style = MONOSPACE_STYLE, .selectable = true});
}

Response elided_label(Ui& ui, std::string_view text, const TextStyle& style) {
    return label(ui, text, {.style = style, .elide = true});
}

Response path_label(Ui& ui, std::string_view path, const TextStyle& style) {
    return label(ui, path, {.style = style, .elide = true, .keep_end = true});
}

void icon(Ui& ui, Icon icon, Color color) {
    ui.painter().icon(icon, ui.allocate({theme::ICON_SIZE, theme::ICON_SIZE}).center(), color);
}

Response progress_bar(Ui& ui, float fraction, std::string_view text, float width) {
    constexpr float BARE_HEIGHT = 6;
    // fmax and fmin prefer a number to NaN, so a fraction of 0/0 counts as 0, where std::clamp
    // would pass the NaN on to lround.
    const float done = std::fmin(std::fmax(fraction, 0.0F), 1.0F);
    const Rect rect = ui.allocate(
        {detail::fitting_width(ui, width), text.empty() ? BARE_HEIGHT : theme::SMALL_CONTROL_HEIGHT});
    const std::string percent = std::to_string(std::lround(done * 100)) + "%";
    const Painter painter = ui.painter();
    painter.fill(rect, theme::CONTROL, theme::RADIUS);
    // The whole shape is filled again through a clip, so the left corners keep their curve. At
    // 0.25 of a bar 200 wide, the clip ends 50 from the left.
    painter.clipped({rect.left, rect.top, rect.left + rect.width() * done, rect.bottom})
        .fill(rect, theme::ACCENT, theme::RADIUS);
    painter.text_in(rect.inset(theme::GAP, 0), text,
                    {.color = theme::STRONG_TEXT, .size = theme::SMALL_TEXT_SIZE});
    return ui.interact(
        rect, {.role = Role::ProgressBar, .label = text, .value = percent, .id = ui.make_id("progress")});
}

void spinner(Ui& ui) {
    constexpr int DOTS = 8;
    constexpr std::chrono::milliseconds STEP{100};
    const Rect rect = ui.allocate({theme::ICON_SIZE, theme::ICON_SIZE});
    const Painter painter = ui.painter();
    // The room is already taken, so the layout is the same out of view, but no repaint is
    // requested.
    if (!painter.is_visible(rect)) return;
    // The head moves on by one of 8 places every 100 ms: at 250 ms it is 2. The last dot of the
    // loop is the strongest and falls on the head, since 2 + 8 is one full turn past 2.
    const auto head = static_cast<int>(ui.now().time_since_epoch() / STEP % DOTS);
    for (int dot = 1; dot <= DOTS; ++dot) {
        const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(head + dot) / DOTS;
        painter.circle(rect.center() + Point{std::cos(angle), std::sin(angle)} * 6, 1.6F,
                       theme::ACCENT_LINE.faded(static_cast<float>(dot) / DOTS));
    }
    // Waits for the next step and not for a whole one: at 250 ms that is 50 ms away.
    ui.window().repaint_after(STEP - ui.now().time_since_epoch() % STEP);
}

}  // namespace brisvane::ui
