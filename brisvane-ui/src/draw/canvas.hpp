#pragma once

#include <memory>
#include <span>
#include <vector>

#include "brisvane/ui/geometry.hpp"
#include "draw/bitmap.hpp"

struct ImDrawList;
struct ImDrawListSharedData;

namespace brisvane::ui::detail {

class Typesetter;

/// A corner of a triangle: pixels, fractions of the bitmap, and the colour that multiplies it.
struct Vertex {
    Point position;
    Point source;
    Color color;
};

/// Triangles that share a clip rectangle and a bitmap.
struct Batch {
    Rect clip;
    /// Null for plain colour.
    std::shared_ptr<const Bitmap> bitmap;
    std::span<const Vertex> vertices;
    std::span<const std::uint32_t> indices;
};

/// A finished frame, from back to front. It points into its canvases.
struct Scene {
    PixelSize size;
    Color background;
    std::vector<Batch> batches;
};

/// Equal for scenes that look the same.
std::uint64_t fingerprint(const Scene& scene);

/// The triangles of one layer of a window, in pixels.
class Canvas {
public:
    explicit Canvas(Typesetter& typesetter);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas();

    void clear(float scale);
    [[nodiscard]] float scale() const { return scale_; }
    [[nodiscard]] Typesetter& typesetter() const { return *typesetter_; }

    /// The list on which to draw shapes of plain colour within `clip`.
    ImDrawList& shapes(Rect clip);
    /// Draws the fractions `source` of a bitmap over `target`.
    void blit(Rect clip, Rect target, const std::shared_ptr<const Bitmap>& bitmap, Rect source, Color tint);

    void append_to(Scene& scene) const;

private:
    void select(Rect clip, const std::shared_ptr<const Bitmap>& bitmap);

    Typesetter* typesetter_;
    float scale_ = 1;
    std::unique_ptr<ImDrawListSharedData> shared_;
    std::unique_ptr<ImDrawList> list_;
    /// A command's texture id is an index into these; the first is null.
    std::vector<std::shared_ptr<const Bitmap>> bitmaps_;
    Rect clip_;
    const Bitmap* bitmap_ = nullptr;
};

}  // namespace brisvane::ui::detail
