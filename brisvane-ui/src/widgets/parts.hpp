#pragma once

// What the library's widgets are built from.

#include "brisvane/ui/layout.hpp"
#include "frame/context.hpp"

namespace brisvane::ui::detail {

/// Runs `content` in a layout of its own and returns the size that it used.
Size lay_out(Ui& ui, LayoutCursor layout, Content content);

/// Makes a container the next widget. `fill` draws into the room it is given and returns the size it used.
Rect nest(Ui& ui, FunctionRef<Size(Rect room)> fill);

/// Shows a column of `content` in `view`, scrolled, and returns its size with the padding. `room` is the
/// height that the content is told it has.
Size scroll_view(Ui& ui, Id id, Rect view, Size padding, float room, Content content);

/// Runs `content` in a new layer, which keeps the pointer from what is behind `solid`.
void in_layer(Ui& ui, Id id, Tier tier, Rect solid, Content content);

/// The shadow, fill and border of something that lies over the window.
void paint_raised(const Painter& painter, Rect rect, float radius);
/// The fill that shows the pointer over something flat, or pressing it.
void paint_hover(const Painter& painter, const Response& response, float radius = theme::RADIUS);

/// Tells the container that gives its content more room where that needs it how far right a text that
/// wraps from `left` reaches at least, without breaking a word.
void keep_words_whole(Ui& ui, float left, std::string_view text, const TextStyle& style = {});

/// Enter was pressed in a field of one line: the primary button of the dialog around it, drawn later in the
/// frame, is pressed.
void press_primary_of_dialog(Ui& ui);

/// `wanted`, or the width that is left if that is less.
float fitting_width(Ui& ui, float wanted);

/// The name of a field, by the rule in fields.hpp.
std::string field_name(Ui& ui, std::string_view label, std::string_view hint = {});

/// Draws an icon at the left or right end of `rect` and takes it, and a gap, out of `rect`.
void cut_icon(const Painter& painter, Rect& rect, Icon icon, Color color, Align side = Align::Start);

inline constexpr float ICON_ROOM = theme::ICON_SIZE + 6;

}  // namespace brisvane::ui::detail
