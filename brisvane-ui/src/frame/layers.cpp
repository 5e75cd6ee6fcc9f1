#include "frame/layers.hpp"

#include <algorithm>

namespace brisvane::ui::detail {

void Layers::clear(float scale) {
    scale_ = scale;
    // Canvases that the last frame did not use still hold their textures.
    while (canvases_.size() > layers_.size()) canvases_.pop_back();
    layers_.clear();
}

Layer Layers::add(Id id, Tier tier, Rect solid) {
    Canvas& canvas =
        layers_.size() < canvases_.size() ? canvases_[layers_.size()] : canvases_.emplace_back(*typesetter_);
    canvas.clear(scale_);
    return *layers_.insert(std::ranges::upper_bound(layers_, tier, {}, &Layer::tier),
                           {id, tier, solid, &canvas});
}

const Layer* Layers::at(Point point) const {
    const auto found = std::find_if(layers_.rbegin(), layers_.rend(),
                                    [&](const Layer& layer) { return layer.solid.contains(point); });
    return found == layers_.rend() ? nullptr : &*found;
}

Scene Layers::scene(PixelSize size, Color background) const {
    Scene scene{size, background};
    for (const Layer& layer : layers_) layer.canvas->append_to(scene);
    return scene;
}

}  // namespace brisvane::ui::detail
