/*
 * Painter turns shapes, text and images given in points into pixels on a canvas. A painter is a
 * small value of canvas, clip and opacity; clipped and faded return narrower or fainter copies
 * that draw on the same canvas. Boxes and clips are snapped to whole pixels, while slanted lines,
 * polygons and circles keep their fractions. Text is measured and cut in points by the typesetter,
 * then placed glyph by glyph in pixels. Later calls lie over earlier ones.
 */
#include "brisvane/ui/painter.hpp"

#include <bit>
#include <cmath>

#include <imgui.h>

#include "draw/canvas.hpp"
#include "text/grid_glyphs.hpp"
#include "text/typesetter.hpp"

namespace brisvane::ui {
namespace {

/// What fits in one line: the text up to its first line break.
std::string_view first_line(std::string_view text) {
    return text.substr(0, text.find('\n'));
}

constexpr std::string_view ELLIPSIS = "…";

// Converts points to whole pixels. Halves go up on both sides of zero, so a box does not change
// its size by crossing it.
float snap(float points, float scale) {
    return std::floor(points * scale + 0.5F);
}

// Each edge is rounded by itself, so boxes that share an edge in points share it in pixels. At
// scale 1.5, 0 to 1 becomes 0 to 2 and 1 to 2 becomes 2 to 3: the widths differ, but there is
// neither gap nor overlap.
Rect snap(Rect rect, float scale) {
    return {snap(rect.left, scale), snap(rect.top, scale), snap(rect.right, scale), snap(rect.bottom, scale)};
}

ImU32 packed(Color color, float opacity) {
    return std::bit_cast<ImU32>(color.faded(opacity));
}

// Adds to the list's current path, which PathStroke or PathFillConvex then uses up; each trace
// must be followed by one of them, or its points would join the next shape.
void trace(ImDrawList& list, std::span<const Point> points, float scale) {
    for (const Point point : points) list.PathLineTo({point.x * scale, point.y * scale});
}

void draw_glyph(detail::Canvas& canvas, Rect clip, Point origin, const detail::Glyph& glyph, Color color) {
    if (!glyph.page) return;
    // Glyphs with colours of their own keep them, so the text colour lends them its alpha alone.
    const Color tint = glyph.colored ? Color{255, 255, 255, color.alpha} : color;
    canvas.blit(clip, glyph.box.moved(origin), glyph.page, glyph.source, tint);
}

/// Draws one line whose box starts at `corner`, in points, as far as it can be seen.
void draw_line(detail::Canvas& canvas, Rect clip, Point corner, std::string_view text, const TextStyle& style,
               Color color) {
    // Capitals are about this high, and look best in the middle of the line.
    constexpr float CAPITAL_HEIGHT = 0.72F;
    const float scale = canvas.scale();
    const Rect pixel_clip = snap(clip, scale);
    // The line's top and the distance down to the baseline are rounded separately, so that
    // distance is the same number of pixels wherever the line stands. With a line height of 20, a
    // size of 14 and scale 1 it is (20 + 10.08) / 2, which rounds to 15.
    const float baseline =
        snap(corner.y, scale) + snap((line_height(style) + style.size * CAPITAL_HEIGHT) / 2, scale);
    float pen = snap(corner.x, scale);
    for (const char32_t character : Characters(text)) {
        // One font size of slack leaves room for a glyph that reaches left of its pen.
        if (pen > pixel_clip.right + style.size * scale) break;
        const float advance = canvas.typesetter().advance(character, style) * scale;
        if (pen + advance >= pixel_clip.left) {
            // The glyph is requested for the fraction of a pixel and placed at the whole one: a
            // pen at 12.4 draws the glyph made for 0.4 at 12. This keeps the spacing even without
            // resampling the bitmap.
            const float whole = std::floor(pen);
            const auto& glyph = canvas.typesetter().glyph(character, style, scale, pen - whole);
            draw_glyph(canvas, pixel_clip, {whole, baseline}, glyph, color);
        }
        // The pen keeps its fraction and moves on for hidden characters too, so what is clipped
        // does not shift the rest.
        pen += advance;
    }
}

}  // namespace

float line_height(const TextStyle& style) {
    return std::round(style.size * theme::LINE_SPACING);
}

Painter::Painter(detail::Canvas& canvas, Rect clip, float opacity)
    : canvas_(&canvas), clip_(clip), opacity_(opacity) {}

Painter Painter::clipped(Rect rect) const {
    return {*canvas_, clip_.intersection(rect), opacity_};
}

Painter Painter::faded(float opacity) const {
    // Opacities multiply: 0.5 within 0.5 gives 0.25.
    return {*canvas_, clip_, opacity_ * opacity};
}

float Painter::scale() const {
    return canvas_->scale();
}

void Painter::fill(Rect rect, Color color, float radius) const {
    if (!is_visible(rect)) return;
    const Rect box = snap(rect, scale());
    // A thin box can vanish when snapped: at scale 1, 10 to 10.4 becomes 10 to 10.
    if (box.empty()) return;
    canvas_->shapes(snap(clip_, scale()))
        .AddRectFilled({box.left, box.top}, {box.right, box.bottom}, packed(color, opacity_),
                       radius * scale());
}

void Painter::outline(Rect rect, Color color, float width, float radius) const {
    if (!is_visible(rect)) return;
    // A whole number of pixels, at least one, which rounds up only from three quarters: a width of
    // 1 gives one pixel at scale 1.5 and two at 1.75.
    const float thickness = std::max(1.0F, std::floor(width * scale() + 0.25F));
    // A stroke is centred on its path, so the path moves in by half the thickness to keep the
    // outline within the rectangle. The radius below shrinks by as much, so that the outer corner
    // keeps the one asked for.
    const Rect path = snap(rect, scale()).inset(thickness / 2);
    ImDrawList& list = canvas_->shapes(snap(clip_, scale()));
    list.PathRect({path.left, path.top}, {path.right, path.bottom},
                  std::max(0.0F, radius * scale() - thickness / 2));
    list.PathStroke(packed(color, opacity_), ImDrawFlags_Closed, thickness);
}

void Painter::line(Point from, Point to, Color color, float width) const {
    if (from.x != to.x && from.y != to.y) {
        polyline(std::array{from, to}, color, width);
        return;
    }
    // Level and upright lines are drawn as rectangles, which stay sharp.
    const float thickness = std::max(1.0F, std::floor(width * scale() + 0.25F)) / scale();
    const Rect span{std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x),
                    std::max(from.y, to.y)};
    // A negative inset widens the span by half the thickness on either side, and fill snaps the
    // result. A level line of one pixel at y = 10 spans 9.5 to 10.5 at scale 1 and fills the row
    // from 10 to 11.
    fill(from.y == to.y ? span.inset(0, -thickness / 2) : span.inset(-thickness / 2, 0), color);
}

void Painter::polyline(std::span<const Point> points, Color color, float width) const {
    ImDrawList& list = canvas_->shapes(snap(clip_, scale()));
    // A path that returns to its start loses the repeated point, since the closing flag draws the
    // last side itself. The size is tested first, which also keeps front and back from an empty
    // span.
    const bool closed = points.size() > 2 && points.front() == points.back();
    trace(list, closed ? points.subspan(1) : points, scale());
    list.PathStroke(packed(color, opacity_), closed ? ImDrawFlags_Closed : 0, width * scale());
}

void Painter::polygon(std::span<const Point> points, Color color) const {
    ImDrawList& list = canvas_->shapes(snap(clip_, scale()));
    trace(list, points, scale());
    list.PathFillConvex(packed(color, opacity_));
}

void Painter::circle(Point center, float radius, Color color) const {
    if (!is_visible(Rect::around(center, {2 * radius, 2 * radius}))) return;
    canvas_->shapes(snap(clip_, scale()))
        .AddCircleFilled({center.x * scale(), center.y * scale()}, radius * scale(), packed(color, opacity_));
}

void Painter::image(Rect rect, const Texture& texture, Rect part, float opacity) const {
    // The part is in fractions of the bitmap, so unlike the rectangle it is not scaled.
    if (!texture || !is_visible(rect)) return;
    canvas_->blit(snap(clip_, scale()), snap(rect, scale()), texture.bitmap_, part,
                  Color::hex(0xFFFFFF).faded(opacity * opacity_));
}

Size Painter::measure(std::string_view text, const TextStyle& style, float wrap_width) const {
    return canvas_->typesetter().measure(text, style, wrap_width);
}

float Painter::widest_piece(std::string_view text, const TextStyle& style) const {
    return canvas_->typesetter().widest_piece(text, style);
}

void Painter::text(Point corner, std::string_view text, const TextStyle& style, float wrap_width) const {
    canvas_->typesetter().break_lines(text, style, wrap_width, [&](const detail::TextLine& line) {
        // Lines above the clip are skipped but still move the corner down, and the result tells
        // whether the next line could be seen. With a clip from 100 to 150 and lines of 20
        // starting at 70, the first is skipped, those at 90, 110 and 130 are drawn, and 150 ends
        // it.
        if (corner.y + line_height(style) > clip_.top) {
            draw_line(*canvas_, clip_, corner, line.of(text), style, style.color.faded(opacity_));
        }
        corner.y += line_height(style);
        return corner.y < clip_.bottom;
    });
}

float Painter::line_width(std::string_view text, const TextStyle& style, float limit) const {
    const detail::TextLine fitting = canvas_->typesetter().fit(first_line(text), style, limit);
    // Text that does not fit, or that goes on after a line break, gives a width beyond the limit:
    // 101 for a limit of 100. Callers can compare the result with the limit.
    return std::ceil(fitting.end == text.size() ? fitting.width : limit + 1);
}

bool Painter::text_in(Rect rect, std::string_view text, const TextStyle& style, Align align) const {
    detail::Typesetter& typesetter = canvas_->typesetter();
    detail::TextLine shown = typesetter.fit(first_line(text), style, rect.width());
    // Compared with the whole text, so further lines count as cut off even when the first one
    // fits.
    const bool elided = shown.end < text.size();
    if (!is_visible(rect)) return elided;

    const Color color = style.color.faded(opacity_);
    Point corner{rect.left, std::round(rect.center().y - line_height(style) / 2)};
    if (elided) {
        // Fitted again, with room left for the ellipsis. Cut text starts at the left whatever the
        // alignment.
        shown = typesetter.fit(first_line(text), style, rect.width() - line_width(ELLIPSIS, style));
        draw_line(*canvas_, clip_, corner + Point{shown.width, 0}, ELLIPSIS, style, color);
    } else if (align != Align::Start) {
        // With 40 points to spare, centred text moves by 20 and text aligned to the end by 40.
        corner.x += (rect.width() - shown.width) / (align == Align::Center ? 2.0F : 1.0F);
    }
    draw_line(*canvas_, clip_, corner, shown.of(text), style, color);
    return elided;
}

bool Painter::text_end_in(Rect rect, std::string_view text, const TextStyle& style) const {
    detail::Typesetter& typesetter = canvas_->typesetter();
    const std::string_view line = first_line(text);
    const bool elided = typesetter.fit(line, style, rect.width()).end < text.size();
    if (!is_visible(rect)) return elided;

    const Color color = style.color.faded(opacity_);
    Point corner{rect.left, std::round(rect.center().y - line_height(style) / 2)};
    if (!elided) {
        draw_line(*canvas_, clip_, corner, line, style, color);
        return false;
    }
    const float ellipsis = line_width(ELLIPSIS, style);
    draw_line(*canvas_, clip_, corner, ELLIPSIS, style, color);
    // The ellipsis comes first and the end of the line follows it. The range found refers to the
    // first line, so it must be cut from that and not from the whole text.
    const detail::TextLine shown = typesetter.fit_end(line, style, rect.width() - ellipsis);
    draw_line(*canvas_, clip_, corner + Point{ellipsis, 0}, shown.of(line), style, color);
    return true;
}

void Painter::glyph(const GridFont& font, Point cell, char32_t character, Color color,
                    GlyphStyle style) const {
    const float factor = scale();
    // The cell is snapped before drawing, so a character needs no variants for fractions of a
    // pixel, and neighbouring cells meet exactly.
    draw_glyph(*canvas_, snap(clip_, factor), {snap(cell.x, factor), snap(cell.y, factor)},
               font.glyphs_->glyph(character, style, factor), color.faded(opacity_));
}

}  // namespace brisvane::ui
