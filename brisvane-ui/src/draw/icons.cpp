/*
 * Icons are drawn as strokes and filled shapes in grid coordinates, so one set of numbers serves
 * whatever size is asked for. Painter::icon leaves out an icon that cannot be seen, sets up a pen
 * for its box and picks the shapes with a switch. The pen scales and moves each point from the
 * grid into the window's points, then hands it to the painter's polyline or polygon, which apply
 * the clip, the scale and the opacity.
 */
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

#include "brisvane/ui/painter.hpp"

namespace brisvane::ui {
namespace {

/// Draws on a grid of 16 by 16.
class IconPen {
public:
    IconPen(const Painter& painter, Point center, float size, Color color)
        : painter_(painter), unit_(size / GRID), color_(color) {
        // Moves the corner of the box, not the centre, to a whole pixel, so that grid lines fall
        // alike on the pixels wherever the icon stands. At scale 1, a centre of 20.5 and a size of
        // 16 give 12.5, which becomes 13.
        const auto snap = [&](float at) {
            return std::round((at - size / 2) * painter.scale()) / painter.scale();
        };
        origin_ = {snap(center.x), snap(center.y)};
    }

    // The width is in grid units and grows with the icon: 1.5 is 1.5 points at size 16 and 3
    // points at size 32.
    void stroke(std::initializer_list<Point> points, float width = 1.5F) const {
        painter_.polyline(placed(points), color_, width * unit_);
    }
    void outline(std::initializer_list<Point> points) const { stroke(points, 1); }
    void fill(std::initializer_list<Point> points) const { painter_.polygon(placed(points), color_); }

    /// Clockwise, in turns from three o'clock.
    void arc(Point center, float radius, float from, float to) const {
        constexpr int STEPS = 24;
        std::vector<Point> points;
        for (int step = 0; step <= STEPS; ++step) {
            // The angle grows clockwise because y points down. From 0.05 to 0.9 turns, the arc
            // runs from 18 to 324 degrees in 24 straight pieces.
            const float angle =
                2 * std::numbers::pi_v<float> * std::lerp(from, to, static_cast<float>(step) / STEPS);
            points.push_back(center + Point{std::cos(angle), std::sin(angle)} * radius);
        }
        painter_.polyline(placed(points), color_, 1.5F * unit_);
    }

private:
    static constexpr float GRID = 16;

    // Takes its own copy of the points and changes that. At size 32 a unit is 2 points, so {4, 4}
    // lands 8 points right of and below the origin.
    [[nodiscard]] std::vector<Point> placed(std::vector<Point> points) const {
        for (Point& point : points) point = origin_ + point * unit_;
        return points;
    }

    Painter painter_;
    Point origin_;
    float unit_;
    Color color_;
};

}  // namespace

void Painter::icon(Icon icon, Point center, Color color, float size) const {
    // The pen's polyline and polygon calls make no such test themselves, so the whole icon is
    // tested once here.
    if (!is_visible(Rect::around(center, {size, size}))) return;
    const IconPen pen(*this, center, size, color);
    switch (icon) {
        case Icon::None: break;
        case Icon::Close:
            pen.stroke({{4, 4}, {12, 12}}, 1.3F);
            pen.stroke({{12, 4}, {4, 12}}, 1.3F);
            break;
        case Icon::Plus:
            pen.stroke({{8, 3}, {8, 13}});
            pen.stroke({{3, 8}, {13, 8}});
            break;
        case Icon::Check: pen.stroke({{3.5F, 8.2F}, {6.6F, 11.3F}, {12.5F, 4.8F}}, 1.8F); break;
        case Icon::ChevronRight: pen.stroke({{6, 4}, {10, 8}, {6, 12}}); break;
        case Icon::ChevronDown: pen.stroke({{4, 6}, {8, 10}, {12, 6}}); break;
        case Icon::ArrowUp:
            pen.stroke({{4, 7}, {8, 3}, {12, 7}});
            pen.stroke({{8, 3}, {8, 13.5F}});
            break;
        case Icon::ArrowDown:
            pen.stroke({{4, 9}, {8, 13}, {12, 9}});
            pen.stroke({{8, 2.5F}, {8, 13}});
            break;
        case Icon::ArrowRight:
            pen.stroke({{9, 4}, {13, 8}, {9, 12}});
            pen.stroke({{2.5F, 8}, {13, 8}});
            break;
        case Icon::Folder:
            // The last point repeats the first, which tells polyline to close the shape and join
            // that corner like the others.
            pen.outline({{1.5F, 2.5F},
                         {6, 2.5F},
                         {8, 4.5F},
                         {14.5F, 4.5F},
                         {14.5F, 13.5F},
                         {1.5F, 13.5F},
                         {1.5F, 2.5F}});
            pen.outline({{1.5F, 6.5F}, {14.5F, 6.5F}});
            break;
        case Icon::File:
            pen.outline({{3.5F, 1.5F}, {9, 1.5F}, {12.5F, 5}, {12.5F, 14.5F}, {3.5F, 14.5F}, {3.5F, 1.5F}});
            pen.outline({{8.5F, 1.5F}, {8.5F, 5.5F}, {12.5F, 5.5F}});
            break;
        case Icon::Terminal:
            pen.outline({{0.5F, 2.5F}, {15.5F, 2.5F}, {15.5F, 13.5F}, {0.5F, 13.5F}, {0.5F, 2.5F}});
            pen.stroke({{4, 5.5F}, {6.5F, 8}, {4, 10.5F}}, 1.2F);
            pen.outline({{8, 10.5F}, {12, 10.5F}});
            break;
        case Icon::Search:
            pen.arc({7, 7}, 4.5F, 0, 1);
            // The handle starts about 4.67 units from the centre of the lens, within the thickness
            // of its ring of radius 4.5, so the two touch.
            pen.stroke({{10.3F, 10.3F}, {14, 14}});
            break;
        case Icon::Warning:
            pen.stroke({{8, 2}, {14.5F, 13.5F}, {1.5F, 13.5F}, {8, 2}}, 1.2F);
            pen.stroke({{8, 6}, {8, 10}});
            pen.stroke({{8, 11}, {8, 12.2F}});
            break;
        // Filled shapes must be convex, and their corners run clockwise, as ImGui's smoothed fill
        // expects.
        case Icon::Play: pen.fill({{4.5F, 3}, {13, 8}, {4.5F, 13}}); break;
        case Icon::Pause:
            pen.fill({{4, 3}, {7, 3}, {7, 13}, {4, 13}});
            pen.fill({{9, 3}, {12, 3}, {12, 13}, {9, 13}});
            break;
        case Icon::Refresh:
            pen.arc({8, 8}, 5, 0.05F, 0.9F);
            pen.stroke({{13, 2}, {13, 6}, {9, 6}});
            break;
    }
}

}  // namespace brisvane::ui
