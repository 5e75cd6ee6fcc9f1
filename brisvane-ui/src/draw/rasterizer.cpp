/*
 * A scene is painted batch by batch, from back to front, over a plain background. Batches with a
 * bitmap are taken as upright rectangles and copied texel by texel or stretched with smoothing;
 * the others are filled as triangles, row by row. Both paths find their pixels with Run and blend
 * with over, on premultiplied pixels. The clip of the current batch is kept in the rasterizer
 * while it is drawn.
 */
#include "draw/rasterizer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace brisvane::ui::detail {
namespace {

using Pixel = std::uint32_t;

constexpr Pixel OPAQUE_ALPHA = 0xFF000000;
constexpr Pixel EVEN_CHANNELS = 0x00FF00FF;

/// Each channel times `factor` / 255, two channels to a multiplication.
Pixel scaled(Pixel pixel, std::uint32_t factor) {
    const auto pair = [factor](Pixel channels) {
        // Adding 128 and then the high byte makes the shift by 8 a rounded division by 255: 200
        // times 128 becomes 25728, plus 100 is 25828, which gives 100. With a factor up to 255
        // each product fits its 16 bits, so the two channels do not disturb each other.
        const Pixel product = (channels & EVEN_CHANNELS) * factor + 0x00800080;
        return (product + (product >> 8 & EVEN_CHANNELS)) >> 8 & EVEN_CHANNELS;
    };
    return pair(pixel) | pair(pixel >> 8) << 8;
}

Pixel opaque(Color color) {
    // Ignores the colour's own alpha; callers scale by it afterwards.
    return OPAQUE_ALPHA | Pixel{color.red} << 16 | Pixel{color.green} << 8 | color.blue;
}

Pixel premultiplied(Color color) {
    // Scaling the full alpha along with the channels leaves the colour's alpha in the top byte:
    // pure red at alpha 128 becomes 0x80800000.
    return scaled(opaque(color), color.alpha);
}

Pixel over(Pixel top, Pixel bottom) {
    // No channel of a premultiplied pixel exceeds its alpha, so each sum stays within 255 and
    // cannot carry into the next channel. A pixel that is not premultiplied would break this.
    return top + scaled(bottom, 255 - (top >> 24));
}

/// `weight` is 0..255.
Pixel between(Pixel from, Pixel to, std::uint32_t weight) {
    return scaled(from, 255 - weight) + scaled(to, weight);
}

void fill(std::span<Pixel> run, Pixel color) {
    // Alpha is the top byte, so this comparison holds exactly when it is 255, and the pixels below
    // need not be read.
    if (color >= OPAQUE_ALPHA) {
        std::ranges::fill(run, color);
    } else {
        for (Pixel& pixel : run) pixel = over(color, pixel);
    }
}

// Checks no bounds: x and y must lie within the bitmap. The four bytes are copied because the data
// need not be aligned.
Color texel(const Bitmap& bitmap, int x, int y) {
    Color color;
    const auto index = static_cast<std::size_t>(y) * bitmap.size.width + x;
    std::memcpy(&color, bitmap.rgba.data() + index * BYTES_PER_PIXEL, BYTES_PER_PIXEL);
    return color;
}

/// The pixels whose centres lie from `from` up to `to`, within limits.
struct Run {
    // The end is held at or after the beginning, so an empty or reversed range gives no pixels. It
    // reads begin, which must therefore stay declared first.
    Run(float from, float to, float lowest, float highest)
        : begin(edge(from, lowest, highest)), end(std::max(begin, edge(to, lowest, highest))) {}

    static int edge(float at, float lowest, float highest) {
        // Pixel n has its centre at n + 0.5, so 2.5 to 5.5 gives pixels 2, 3 and 4. Where two
        // shapes share an edge, one run ends where the other begins. Limiting the place before the
        // cast keeps far-off coordinates within an int.
        return static_cast<int>(std::ceil(std::fmin(std::fmax(at, lowest), highest) - 0.5F));
    }

    int begin;
    int end;
};

/// The two texels around a place on one axis of a bitmap, and the share of the second.
struct Taps {
    int first = 0;
    int second = 0;
    std::uint32_t weight = 0;
};

/// Maps one axis of a rectangle to the same axis of a bitmap.
struct AxisMap {
    float from;
    float to;
    float source_from;
    float source_to;
    int texels;

    [[nodiscard]] Taps at(int pixel) const {
        const double along = (pixel + 0.5 - from) / (to - from);
        // Texels have their centres at halves too, hence the 0.5 taken off. With 4 texels over
        // pixels 0 to 8, pixel 3 lies at 3.5 / 8 * 4 - 0.5 = 1.25: texels 1 and 2, with a weight
        // of 64 out of 255 for the second.
        const double place = (source_from + along * (source_to - source_from)) * texels - 0.5;
        const double below = std::floor(place);
        return {index(below), index(below + 1), static_cast<std::uint32_t>((place - below) * 255 + 0.5)};
    }

    [[nodiscard]] int index(double place) const {
        const bool repeats = std::min(source_from, source_to) < 0 || std::max(source_from, source_to) > 1;
        // A source that reaches outside 0 to 1 tiles the bitmap; otherwise places beyond the edge
        // use the outermost texel. With 4 texels, -1 becomes 3 when tiled and 0 when not.
        if (repeats) place -= std::floor(place / texels) * texels;
        return static_cast<int>(std::fmin(std::fmax(place, 0), texels - 1));
    }

    /// Whether texels and pixels coincide, as they do for every glyph.
    [[nodiscard]] bool is_copy() const {
        const auto count = static_cast<float>(texels);
        return source_from >= 0 && source_to <= 1 && from == std::floor(from) &&
               std::abs((source_to - source_from) * count - (to - from)) < 0.01F;
    }
};

class Rasterizer {
public:
    Rasterizer(std::span<Pixel> pixels, std::size_t stride) : pixels_(pixels), stride_(stride) {}

    void draw(const Batch& batch) {
        clip_ = batch.clip;
        for (auto rest = batch.indices; rest.size() >= 3;) {
            const Vertex& first = batch.vertices[rest[0]];
            const Vertex& third = batch.vertices[rest[2]];
            if (batch.bitmap) {
                picture(first, third, *batch.bitmap);
                // Each rectangle has six indices, of which the first and third name opposite
                // corners. Batches with a bitmap must therefore hold whole groups of six.
                rest = rest.subspan(6);
            } else {
                triangle({first, batch.vertices[rest[1]], third});
                rest = rest.subspan(3);
            }
        }
    }

private:
    // The caller's runs are already held to the clip rectangle, which must itself lie within the
    // picture.
    std::span<Pixel> row(int y, Run columns) {
        return pixels_.subspan(y * stride_ + columns.begin, columns.end - columns.begin);
    }

    /// Bitmaps only ever cover upright rectangles, given here by two opposite corners.
    void picture(const Vertex& start, const Vertex& end, const Bitmap& bitmap) {
        const AxisMap across{start.position.x, end.position.x, start.source.x, end.source.x,
                             bitmap.size.width};
        const AxisMap down{start.position.y, end.position.y, start.source.y, end.source.y,
                           bitmap.size.height};
        const Run columns(across.from, across.to, clip_.left, clip_.right);
        const Run rows(down.from, down.to, clip_.top, clip_.bottom);
        // Both axes must match; if one is scaled, the whole rectangle is stretched.
        if (across.is_copy() && down.is_copy()) {
            copy(bitmap, across, down, columns, rows, start.color);
        } else {
            stretch(bitmap, across, down, columns, rows, start.color.alpha);
        }
    }

    void copy(const Bitmap& bitmap, const AxisMap& across, const AxisMap& down, Run columns, Run rows,
              Color tint) {
        const auto offset = [](const AxisMap& axis, Run run) {
            // One whole offset from pixels to texels serves the entire run: a source starting at
            // texel 32 and drawn from pixel 100 gives -68. The minimum keeps the last pixel from
            // reading past the bitmap if rounding goes up.
            const auto first = std::lround(axis.source_from * static_cast<float>(axis.texels) - axis.from);
            return std::min(static_cast<int>(first), axis.texels - run.end);
        };
        const int x_offset = offset(across, columns);
        const int y_offset = offset(down, rows);
        // A tint other than white is only given to glyphs, which are white themselves.
        const Pixel ink = opaque(tint);
        const bool tinted = ink != ~Pixel{0};
        for (int y = rows.begin; y < rows.end; ++y) {
            int x = columns.begin + x_offset;
            for (Pixel& pixel : row(y, columns)) {
                const Color color = texel(bitmap, x++, y + y_offset);
                if (color.alpha == 0) continue;
                // Texels are not premultiplied, so the alpha is applied here, together with that
                // of the tint. For tinted glyphs the texel's alpha alone gives the shape.
                pixel = over(scaled(tinted ? ink : opaque(color), color.alpha * tint.alpha / 255U), pixel);
            }
        }
    }

    void stretch(const Bitmap& bitmap, const AxisMap& across, const AxisMap& down, Run columns, Run rows,
                 std::uint32_t opacity) {
        taps_.clear();
        // The columns map alike in every row, so their taps are worked out once and kept in a
        // buffer that is reused between pictures.
        for (int x = columns.begin; x < columns.end; ++x) taps_.push_back(across.at(x));
        for (int y = rows.begin; y < rows.end; ++y) {
            const Taps lines = down.at(y);
            auto taps = taps_.cbegin();
            for (Pixel& pixel : row(y, columns)) {
                const auto sample = [&](int line) {
                    // Premultiplied before mixing, so that the hidden colour of transparent texels
                    // does not bleed into the edges.
                    return between(premultiplied(texel(bitmap, taps->first, line)),
                                   premultiplied(texel(bitmap, taps->second, line)), taps->weight);
                };
                pixel = over(
                    scaled(between(sample(lines.first), sample(lines.second), lines.weight), opacity), pixel);
                ++taps;
            }
        }
    }

    /// The corners differ in alpha at most, which is how edges are smoothed.
    void triangle(std::array<Vertex, 3> corners) {
        std::ranges::sort(corners, {}, [](const Vertex& corner) { return corner.position.y; });
        const Point top = corners[0].position;
        const Point middle = corners[1].position;
        const Point bottom = corners[2].position;
        const Point u = middle - top;
        const Point v = bottom - top;
        const float area = u.x * v.y - u.y * v.x;
        // Zero, infinite and undefined areas end here, since the slope is divided by the area.
        if (!std::isnormal(area)) return;

        const Color color = corners[0].color;
        const auto to_middle = static_cast<float>(corners[1].color.alpha - color.alpha);
        const auto to_bottom = static_cast<float>(corners[2].color.alpha - color.alpha);
        // The change of alpha per pixel to the right and down, solved from its differences along
        // two sides. With corners at (0, 0), (4, 0) and (0, 4) and alphas of 255, 0 and 255, the
        // area is 16 and the slope is (-63.75, 0).
        const Point slope{(to_middle * v.y - to_bottom * u.y) / area,
                          (to_bottom * u.x - to_middle * v.x) / area};

        const Run rows(top.y, bottom.y, clip_.top, clip_.bottom);
        for (int y = rows.begin; y < rows.end; ++y) {
            const float center = static_cast<float>(y) + 0.5F;
            // Neighbours compute their common edge alike, so no pixel is missed or drawn twice.
            const auto cross = [center](Point from, Point to) {
                return from.x + (center - from.y) * (to.x - from.x) / (to.y - from.y);
            };
            const float long_side = cross(top, bottom);
            // The long side runs the full height, and the other bends at the middle corner. This
            // choice also avoids a level side, whose height of zero would be divided by: a centre
            // above the middle lies below the top, and any other lies above the bottom.
            const float short_side = center < middle.y ? cross(top, middle) : cross(middle, bottom);
            const Run columns(std::min(long_side, short_side), std::max(long_side, short_side), clip_.left,
                              clip_.right);
            if (slope == Point{}) {
                fill(row(y, columns), premultiplied(color));
                continue;
            }
            const Point from_top = Point{static_cast<float>(columns.begin) + 0.5F, center} - top;
            // Worked out at the centre of the first pixel and then raised by the slope for each
            // step; the 0.5 rounds the later cast. The clamp catches small drift, as a negative
            // value must not be cast to unsigned.
            float alpha =
                static_cast<float>(color.alpha) + slope.x * from_top.x + slope.y * from_top.y + 0.5F;
            for (Pixel& pixel : row(y, columns)) {
                pixel =
                    over(scaled(opaque(color), static_cast<std::uint32_t>(std::clamp(alpha, 0.0F, 255.0F))),
                         pixel);
                alpha += slope.x;
            }
        }
    }

    std::span<Pixel> pixels_;
    std::size_t stride_;
    Rect clip_;
    std::vector<Taps> taps_;
};

}  // namespace

void rasterize(const Scene& scene, std::span<std::uint32_t> pixels, std::size_t stride) {
    // The background replaces what was in the pixels, including any between the end of a row and
    // the next.
    std::ranges::fill(pixels, premultiplied(scene.background));
    Rasterizer rasterizer(pixels, stride);
    for (const Batch& batch : scene.batches) rasterizer.draw(batch);
}

}  // namespace brisvane::ui::detail
