#pragma once

// Lengths are in points unless a name says pixels. A point is one pixel at a display scale of 100%.

#include <algorithm>
#include <cstdint>

namespace brisvane::ui {

struct Point {
    float x = 0;
    float y = 0;

    Point operator+(Point other) const { return {x + other.x, y + other.y}; }
    Point operator-(Point other) const { return {x - other.x, y - other.y}; }
    Point operator*(float factor) const { return {x * factor, y * factor}; }
    bool operator==(const Point&) const = default;
};

struct Size {
    float width = 0;
    float height = 0;

    bool operator==(const Size&) const = default;
};

struct Rect {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    static Rect at(Point corner, Size size) {
        return {corner.x, corner.y, corner.x + size.width, corner.y + size.height};
    }
    static Rect around(Point center, Size size) {
        return at({center.x - size.width / 2, center.y - size.height / 2}, size);
    }

    [[nodiscard]] float width() const { return right - left; }
    [[nodiscard]] float height() const { return bottom - top; }
    [[nodiscard]] Size size() const { return {width(), height()}; }
    [[nodiscard]] Point top_left() const { return {left, top}; }
    [[nodiscard]] Point center() const { return {(left + right) / 2, (top + bottom) / 2}; }
    [[nodiscard]] bool empty() const { return right <= left || bottom <= top; }
    /// The left and top edges belong to the rectangle; the right and bottom edges do not.
    [[nodiscard]] bool contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    /// Smaller by `x` at the left and right and by `y` at the top and bottom; negative values grow it.
    [[nodiscard]] Rect inset(float x, float y) const { return {left + x, top + y, right - x, bottom - y}; }
    [[nodiscard]] Rect inset(float all) const { return inset(all, all); }
    [[nodiscard]] Rect moved(Point by) const {
        return {left + by.x, top + by.y, right + by.x, bottom + by.y};
    }
    [[nodiscard]] Rect intersection(Rect other) const {
        return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                std::min(bottom, other.bottom)};
    }

    bool operator==(const Rect&) const = default;
};

/// A place on the desktop, which spans all monitors and is measured in pixels.
struct DesktopPoint {
    int x = 0;
    int y = 0;

    bool operator==(const DesktopPoint&) const = default;
};

struct PixelSize {
    int width = 0;
    int height = 0;

    bool operator==(const PixelSize&) const = default;
};

/// sRGB with straight alpha: the colour channels are not premultiplied.
struct Color {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;

    /// The opaque colour 0xRRGGBB.
    static constexpr Color hex(std::uint32_t rgb) {
        return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                static_cast<std::uint8_t>(rgb)};
    }

    /// This colour with its alpha multiplied by `opacity`, which is limited to 0..1.
    [[nodiscard]] constexpr Color faded(float opacity) const {
        const float scaled = static_cast<float>(alpha) * std::clamp(opacity, 0.0F, 1.0F);
        return {red, green, blue, static_cast<std::uint8_t>(scaled + 0.5F)};
    }

    bool operator==(const Color&) const = default;
};

}  // namespace brisvane::ui
