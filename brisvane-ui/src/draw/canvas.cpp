/*
 * Records shapes and bitmaps in an ImGui draw list that belongs to no ImGui context, then hands
 * the result to a scene as batches. `clear` must come first in each round, since it sets up the
 * clip and texture that `select` later replaces. `shapes` and `blit` go through `select`, and
 * `append_to` turns each non-empty draw command into a batch. `fingerprint` condenses a scene into
 * one number, so that two scenes can be compared cheaply.
 */
#include "draw/canvas.hpp"

#include <bit>
#include <string_view>
#include <utility>

#include <imgui.h>
#include <imgui_internal.h>

namespace brisvane::ui::detail {
namespace {

// `append_to` reinterprets ImGui's vertices as `Vertex`, and `blit` casts a `Color` to a packed
// one, so the layouts must agree.
static_assert(sizeof(Vertex) == sizeof(ImDrawVert) && offsetof(Vertex, source) == offsetof(ImDrawVert, uv) &&
              offsetof(Vertex, color) == offsetof(ImDrawVert, col) && IM_COL32_R_SHIFT == 0);

/// How far, in pixels, a drawn curve may stray from the true one.
constexpr float CURVE_ERROR = 0.1F;

template <class T>
std::uint64_t mix(std::uint64_t hash, std::span<const T> values) {
    const std::string_view bytes(reinterpret_cast<const char*>(values.data()), values.size_bytes());
    return std::rotl(hash, 5) * 31 + std::hash<std::string_view>()(bytes);
}

template <class T>
std::uint64_t mix_value(std::uint64_t hash, const T& value) {
    return mix(hash, std::span(&value, 1));
}

}  // namespace

std::uint64_t fingerprint(const Scene& scene) {
    std::uint64_t hash = mix_value(0, scene.size);
    const Vertex* hashed = nullptr;
    for (const Batch& batch : scene.batches) {
        // The batches of a canvas share its vertices.
        if (std::exchange(hashed, batch.vertices.data()) != batch.vertices.data())
            hash = mix(hash, batch.vertices);
        hash = mix_value(hash, batch.clip);
        hash = mix_value(hash, batch.indices.size());
        // The version stands for the pixels, which are not read here.
        hash = mix_value(hash, batch.bitmap ? batch.bitmap->version : 0);
    }
    return hash;
}

Canvas::Canvas(Typesetter& typesetter)
    : typesetter_(&typesetter),
      shared_(std::make_unique<ImDrawListSharedData>()),
      list_(std::make_unique<ImDrawList>(shared_.get())) {
    // Without `ImDrawListFlags_AllowVtxOffset` all indices count from the start of the vertex
    // buffer, as `append_to` assumes.
    shared_->InitialFlags = ImDrawListFlags_AntiAliasedLines | ImDrawListFlags_AntiAliasedFill;
    shared_->SetCircleTessellationMaxError(CURVE_ERROR);
}

Canvas::~Canvas() = default;

void Canvas::clear(float scale) {
    scale_ = scale;
    // Slot 0 means no bitmap and matches the texture pushed below.
    bitmaps_.assign(1, nullptr);
    clip_ = {};
    bitmap_ = nullptr;
    list_->_ResetForNewFrame();
    list_->PushTexture(ImTextureID{0});
    // `select` pops before it pushes, so one rectangle must already be on the stack.
    list_->PushClipRect({}, {});
}

void Canvas::select(Rect clip, const std::shared_ptr<const Bitmap>& bitmap) {
    if (clip != clip_) {
        clip_ = clip;
        list_->PopClipRect();
        list_->PushClipRect({clip.left, clip.top}, {clip.right, clip.bottom});
    }
    if (bitmap.get() != bitmap_) {
        bitmap_ = bitmap.get();
        // A texture id is an index into `bitmaps_`: the first bitmap gets 1, the second 2, and
        // going back to the first finds 1 again.
        const auto index = static_cast<std::size_t>(std::ranges::find(bitmaps_, bitmap) - bitmaps_.begin());
        if (index == bitmaps_.size()) bitmaps_.push_back(bitmap);
        list_->_SetTexture(ImTextureID{index});
    }
}

ImDrawList& Canvas::shapes(Rect clip) {
    select(clip, nullptr);
    return *list_;
}

void Canvas::blit(Rect clip, Rect target, const std::shared_ptr<const Bitmap>& bitmap, Rect source,
                  Color tint) {
    if (clip.intersection(target).empty()) return;
    select(clip, bitmap);
    list_->PrimReserve(6, 4);
    list_->PrimRectUV({target.left, target.top}, {target.right, target.bottom}, {source.left, source.top},
                      {source.right, source.bottom}, std::bit_cast<ImU32>(tint));
}

void Canvas::append_to(Scene& scene) const {
    const std::span vertices(reinterpret_cast<const Vertex*>(list_->VtxBuffer.Data),
                             static_cast<std::size_t>(list_->VtxBuffer.Size));
    const Rect whole{0, 0, static_cast<float>(scene.size.width), static_cast<float>(scene.size.height)};
    for (const ImDrawCmd& command : list_->CmdBuffer) {
        const ImVec4& edges = command.ClipRect;
        // In a scene 900 wide, a clip from 850 to 950 ends at 900.
        const Rect clip = whole.intersection({edges.x, edges.y, edges.z, edges.w});
        if (command.ElemCount == 0 || clip.empty()) continue;
        // The spans point into the draw list's buffers, so the batches hold only until the canvas
        // is drawn on or cleared again.
        scene.batches.push_back({clip,
                                 bitmaps_[command.TexRef._TexID],
                                 vertices,
                                 {list_->IdxBuffer.Data + command.IdxOffset, command.ElemCount}});
    }
}

}  // namespace brisvane::ui::detail
