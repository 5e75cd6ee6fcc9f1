#pragma once

// Containers. Each takes its place in the one around it and returns the rectangle it came to fill.

#include <optional>

#include "brisvane/ui/ui.hpp"

namespace brisvane::ui {

/// As a width or height: all that is left.
inline constexpr float FILL = UNLIMITED;

struct RowOptions {
    float gap = theme::GAP;
    /// Widgets are centred in this height; taller ones reach below it.
    float height = theme::CONTROL_HEIGHT;
    /// Continues on a new line when the width is used up.
    bool wrap = false;
    /// For `split_row`: the end stays beside the start, whose texts then break words where they must.
    bool end_beside = false;
};

/// Left to right.
Rect row(Ui& ui, Content content);
Rect row(Ui& ui, const RowOptions& options, Content content);
/// A row with `end` at the right edge and `start` in the room that this leaves. Where a text of `start`
/// would have to break a word in that room, `end` goes on a line below it.
Rect split_row(Ui& ui, Content start, Content end);
Rect split_row(Ui& ui, const RowOptions& options, Content start, Content end);
/// A row at the right edge of the room that is left.
Rect align_right(Ui& ui, Content content);

struct ColumnOptions {
    /// 0: as wide as its content.
    float width = 0;
    float gap = theme::GAP;
    /// Of each widget within the width.
    Align align = Align::Start;
    /// Room that it takes even when its content is shorter, so that what follows stays where it is while
    /// a line such as an error comes and goes.
    float min_height = 0;
};

/// Top to bottom.
Rect column(Ui& ui, Content content);
Rect column(Ui& ui, const ColumnOptions& options, Content content);
Rect indented(Ui& ui, Content content);
/// A framed box of the full width.
Rect card(Ui& ui, Content content);
/// A column in a rectangle of the caller's choice, clipped to it. It takes no room in its container.
void place(Ui& ui, Rect rect, Content content);

/// Room in addition to the usual gap.
void space(Ui& ui, float length = theme::GAP);
/// A line across a column or menu, or upright in a row.
void separator(Ui& ui);

/// Unless `enabled`, the content is dimmed and inert. The layout does not change.
void enabled_if(Ui& ui, bool enabled, Content content);
/// Keeps the widgets of one tab, page or list entry apart from equally named ones of another.
void id_scope(Ui& ui, std::string_view name, Content content);
void id_scope(Ui& ui, std::uint64_t number, Content content);

enum class Side : std::uint8_t { Top, Bottom, Left, Right };

struct PanelOptions {
    Side side = Side::Top;
    /// Its height or width. 0: that of its content.
    float size = 0;
    Size padding{theme::GAP, 4};
    Color fill = theme::BAR;
};

/// Cuts a strip off one side of the room that is left in a window, page or `place`, with no gap after it.
/// Draw panels before what lies between them.
Rect panel(Ui& ui, const PanelOptions& options, Content content);

/// Fills the room that is left with the theme's background, and draws the content within margins, centred
/// if the room is wider than `max_width`.
void page(Ui& ui, Content content);
void page(Ui& ui, float max_width, Content content);

struct ScrollOptions {
    /// `FILL`: down to the bottom of the container. In a dialog it also shrinks until the dialog fits the
    /// window, so that the buttons stay in view.
    float max_height = FILL;
    /// Keeps its height when the content is shorter, so that what follows does not move.
    bool fixed_height = false;
    /// What it keeps in a dialog that is short of room, which then scrolls as a whole.
    float min_height = 0;
    /// Sets it off with a frame and a darker fill.
    bool framed = false;
    /// The height that the content is told it has, when that is more than the view's: a page that fills
    /// the window, and scrolls as a whole once the window is shorter than this.
    float content_height = 0;
};

/// Between the frame of a `framed` scroll area and its content.
inline constexpr Size FRAMED_PADDING{6, 6};

/// Scrolls up and down. Inside it, `ui.available()` ends at the bottom of the unscrolled view.
Rect scroll_area(Ui& ui, std::string_view name, Content content);
Rect scroll_area(Ui& ui, std::string_view name, const ScrollOptions& options, Content content);

/// Scrolls a widget into view once it comes, in each frame until it is drawn where it was drawn in the
/// frame before: the first frames that lay out what holds it may place it where it will not stay.
class RevealOnce {
public:
    void follow(Ui& ui, Rect rect);

private:
    std::optional<Rect> last_;
    bool done_ = false;
};

/// Aligns the fields of the `form_row`s inside it. Other widgets may stand between them.
Rect form(Ui& ui, Content content);
/// A label, and to its right a row of widgets. Fields without a label of their own are named after it.
Rect form_row(Ui& ui, std::string_view label, Content content);
/// Keeps room in the form's label column for a row that it shows only at times, so that the fields do not
/// move when that row comes. Gives the label's width on one line.
float form_label_room(Ui& ui, std::string_view label);

}  // namespace brisvane::ui
