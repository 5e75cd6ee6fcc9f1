#pragma once

#include <memory>

#include "brisvane/base/bytes.hpp"
#include "brisvane/ui/geometry.hpp"

namespace brisvane::ui {

namespace detail {
struct Bitmap;
}

/// A picture that any window can draw. Copies share the pixels; the last one frees them, on the graphics
/// card too. Any thread may make one.
class Texture {
public:
    /// Draws nothing.
    Texture() = default;
    /// `rgba` is four bytes a pixel, top row first, with straight alpha, and must be of that size.
    Texture(PixelSize size, Bytes rgba);
    /// The same without a copy, for pixels that stay unchanged as long as `owner` lives.
    Texture(PixelSize size, ByteView rgba, std::shared_ptr<const void> owner);

    [[nodiscard]] PixelSize size() const;
    explicit operator bool() const { return bitmap_ != nullptr; }

private:
    friend class Painter;

    std::shared_ptr<const detail::Bitmap> bitmap_;
};

}  // namespace brisvane::ui
