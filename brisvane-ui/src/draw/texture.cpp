/*
 * A texture shares one immutable bitmap between its copies, or has none if its size is empty.
 */
#include "brisvane/ui/texture.hpp"

#include <atomic>

#include "brisvane/base/result.hpp"
#include "draw/bitmap.hpp"

namespace brisvane::ui {

// Versions start at 1 and do not repeat, even when several threads ask.
std::uint64_t detail::Bitmap::next_version() {
    static std::atomic<std::uint64_t> last = 0;
    return ++last;
}

Texture::Texture(PixelSize size, Bytes rgba) {
    // The bytes move to shared storage first, so the view taken of them stays valid as long as the
    // bitmap.
    const auto owner = std::make_shared<const Bytes>(std::move(rgba));
    *this = Texture(size, *owner, owner);
}

Texture::Texture(PixelSize size, ByteView rgba, std::shared_ptr<const void> owner) {
    if (size.width <= 0 || size.height <= 0) return;
    if (rgba.size() != detail::byte_count(size)) fatal("the pixels of a texture do not match its size");
    bitmap_ = std::make_shared<const detail::Bitmap>(detail::Bitmap{size, rgba, std::move(owner)});
}

PixelSize Texture::size() const {
    return bitmap_ ? bitmap_->size : PixelSize{};
}

}  // namespace brisvane::ui
