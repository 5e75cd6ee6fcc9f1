#pragma once

#include <optional>

#include "brisvane/ui/layout.hpp"

namespace brisvane::ui::detail {

/// Hands out the room of one container, widget by widget.
class LayoutCursor {
public:
    static LayoutCursor column(Rect bounds, float gap = theme::GAP, Align align = Align::Start);
    static LayoutCursor row(Rect bounds, const RowOptions& options = {});

    [[nodiscard]] Rect bounds() const { return bounds_; }
    [[nodiscard]] Rect available() const;
    /// The width at which a label wraps: in a wrapping row it would rather move to the next line.
    [[nodiscard]] float text_width() const { return wrap_ ? bounds_.width() : available().width(); }
    /// The height in which a row centres its widgets; nothing in a column.
    [[nodiscard]] std::optional<float> band() const { return band_; }
    /// Whether where a widget goes depends on its size.
    [[nodiscard]] bool aligns() const { return band_ || align_ != Align::Start; }
    [[nodiscard]] bool empty() const { return used_ == Size{}; }
    /// From the top left corner of the bounds.
    [[nodiscard]] Size used() const { return used_; }

    /// Where `allocate` would put a widget.
    [[nodiscard]] Rect peek(Size size) const;
    Rect allocate(Size size);
    void skip(float length);
    /// Takes a strip of what is available, with no gap after it.
    Rect cut(Side side, float thickness);

private:
    LayoutCursor(Rect bounds, float gap) : bounds_(bounds), next_(bounds.top_left()), gap_(gap) {}

    [[nodiscard]] Point start_for(Size size) const;

    Rect bounds_;
    Point next_;
    float gap_;
    std::optional<float> band_;
    bool wrap_ = false;
    Align align_ = Align::Start;
    Size used_;
};

/// Where something of `length` starts when it is aligned between `from` and `to`, on a whole point.
float aligned_start(Align align, float from, float to, float length);

}  // namespace brisvane::ui::detail
