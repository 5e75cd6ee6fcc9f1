#pragma once

#include <deque>
#include <vector>

#include "brisvane/ui/id.hpp"
#include "draw/canvas.hpp"

namespace brisvane::ui::detail {

/// From back to front. Within a tier, the later layer is in front.
enum class Tier : std::uint8_t { Base, Floating, Modal, Popup, Tooltip };

struct Layer {
    Id id;
    Tier tier = Tier::Base;
    /// Where it keeps the pointer from the layers behind it.
    Rect solid;
    Canvas* canvas = nullptr;
};

/// The layers of a window's frame. Their canvases are used again in the next.
class Layers {
public:
    explicit Layers(Typesetter& typesetter) : typesetter_(&typesetter) {}

    void clear(float scale);
    Layer add(Id id, Tier tier, Rect solid);
    /// The frontmost layer that is solid there, if any.
    [[nodiscard]] const Layer* at(Point point) const;
    [[nodiscard]] Scene scene(PixelSize size, Color background) const;

private:
    Typesetter* typesetter_;
    float scale_ = 1;
    std::vector<Layer> layers_;
    std::deque<Canvas> canvases_;
};

}  // namespace brisvane::ui::detail
