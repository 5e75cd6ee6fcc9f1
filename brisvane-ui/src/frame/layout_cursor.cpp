#include "frame/layout_cursor.hpp"

#include <algorithm>
#include <cmath>

namespace brisvane::ui::detail {
namespace {

/// A control that is this much higher than a row's band is still centred in it.
constexpr float OVERHANG = 4;

}  // namespace

float aligned_start(Align align, float from, float to, float length) {
    if (align == Align::Start) return from;
    return std::round(align == Align::End ? to - length : (from + to - length) / 2);
}

LayoutCursor LayoutCursor::column(Rect bounds, float gap, Align align) {
    LayoutCursor cursor(bounds, gap);
    cursor.align_ = align;
    return cursor;
}

LayoutCursor LayoutCursor::row(Rect bounds, const RowOptions& options) {
    LayoutCursor cursor(bounds, options.gap);
    cursor.band_ = options.height;
    cursor.wrap_ = options.wrap;
    return cursor;
}

Rect LayoutCursor::available() const {
    return {next_.x, next_.y, std::max(next_.x, bounds_.right), std::max(next_.y, bounds_.bottom)};
}

Point LayoutCursor::start_for(Size size) const {
    const bool wraps = wrap_ && next_.x > bounds_.left && next_.x + size.width > bounds_.right;
    return wraps ? Point{bounds_.left, bounds_.top + used_.height + gap_ / 2} : next_;
}

Rect LayoutCursor::peek(Size size) const {
    Point corner = start_for(size);
    if (!band_) {
        corner.x = aligned_start(align_, corner.x, bounds_.right, size.width);
    } else if (size.height <= *band_ + OVERHANG) {
        corner.y += std::floor((*band_ - size.height) / 2);
    }
    return Rect::at(corner, size);
}

Rect LayoutCursor::allocate(Size size) {
    const Rect rect = peek(size);
    const float line_top = start_for(size).y;
    next_ = band_ ? Point{rect.right + gap_, line_top} : Point{next_.x, rect.bottom + gap_};
    used_.width = std::max(used_.width, rect.right - bounds_.left);
    used_.height =
        std::max({used_.height, rect.bottom - bounds_.top, line_top + band_.value_or(0) - bounds_.top});
    return rect;
}

void LayoutCursor::skip(float length) {
    (band_ ? next_.x : next_.y) += length;
}

Rect LayoutCursor::cut(Side side, float thickness) {
    Rect strip = available();
    switch (side) {
        case Side::Top: next_.y = strip.bottom = strip.top + thickness; break;
        // Short of room, it takes what is left rather than lie over what is already there.
        case Side::Bottom: bounds_.bottom = strip.top = std::max(strip.top, strip.bottom - thickness); break;
        case Side::Left: next_.x = strip.right = strip.left + thickness; break;
        case Side::Right: bounds_.right = strip.left = std::max(strip.left, strip.right - thickness); break;
    }
    return strip;
}

}  // namespace brisvane::ui::detail
