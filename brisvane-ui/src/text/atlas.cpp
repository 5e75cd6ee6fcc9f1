/*
 * Packs glyph images from left to right in shelves on a shared page. Each glyph goes back with its
 * page and its place there as fractions of the page's size. An image without pixels takes no room
 * and gives an empty glyph.
 */
#include "text/atlas.hpp"

#include <algorithm>
#include <utility>

namespace brisvane::ui::detail {
namespace {

constexpr int PAGE_SIDE = 512;
constexpr std::size_t MAX_FILLED_BYTES = 64 << 20;

}  // namespace

GlyphImage GlyphImage::blank(PixelSize size) {
    GlyphImage image{.size = size, .rgba = Bytes(byte_count(size), 255)};
    for (std::size_t alpha = 3; alpha < image.rgba.size(); alpha += BYTES_PER_PIXEL) image.rgba[alpha] = 0;
    return image;
}

void Atlas::start_page(PixelSize needed) {
    // A glyph that is larger than a page gets a larger page: 700 by 20 pixels makes one of 700 by
    // 512.
    const PixelSize size{std::max(PAGE_SIDE, needed.width), std::max(PAGE_SIDE, needed.height)};
    pixels_ = std::make_shared<Bytes>(byte_count(size));
    page_ = std::make_shared<Bitmap>(Bitmap{size, *pixels_, pixels_});
    x_ = shelf_top_ = shelf_height_ = 0;
    filled_bytes_ += pixels_->size();
}

Glyph Atlas::add(const GlyphImage& image) {
    if (image.rgba.empty()) return {};
    const auto [width, height] = image.size;
    if (page_ && x_ + width > page_->size.width) {
        shelf_top_ += std::exchange(shelf_height_, 0);
        x_ = 0;
    }
    // Checked after the shelf is closed, since moving down can push the glyph past the bottom.
    if (!page_ || width > page_->size.width || shelf_top_ + height > page_->size.height)
        start_page(image.size);

    const std::size_t row_bytes = byte_count({width, 1});
    for (int y = 0; y < height; ++y) {
        const std::size_t target = byte_count({page_->size.width, shelf_top_ + y}) + byte_count({x_, 1});
        std::copy_n(image.rgba.data() + y * row_bytes, row_bytes, pixels_->data() + target);
    }
    page_->version = Bitmap::next_version();

    const auto fraction = [](int at, int whole) {
        return static_cast<float>(at) / static_cast<float>(whole);
    };
    const Rect source{fraction(x_, page_->size.width), fraction(shelf_top_, page_->size.height),
                      fraction(x_ + width, page_->size.width),
                      fraction(shelf_top_ + height, page_->size.height)};
    // One pixel stays free between neighbours: after a glyph of 10 columns at 0, the next starts
    // at 11.
    x_ += width + 1;
    shelf_height_ = std::max(shelf_height_, height + 1);
    return {page_, source, Rect::at(image.offset, {static_cast<float>(width), static_cast<float>(height)}),
            image.colored};
}

bool Atlas::take_overflow() {
    // Counts the bytes of pages started since the last overflow, whether or not they are still
    // alive.
    if (filled_bytes_ <= MAX_FILLED_BYTES) return false;
    filled_bytes_ = 0;
    return true;
}

}  // namespace brisvane::ui::detail
