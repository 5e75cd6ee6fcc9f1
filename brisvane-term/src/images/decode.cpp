/*
 * Turns the bytes of a requested picture into pixels of at most 4096 a side, and answers a file
 * that cannot be decoded with the request's id and a null picture.
 */
#include "brisvane/image/image.hpp"
#include "brisvane/term/images.hpp"

namespace brisvane::term {

DecodedImage decode_inline_image(const ImageRequest& request) {
    /// What every graphics driver takes as a texture.
    constexpr std::uint32_t MAX_SIDE = 4096;

    auto decoded = image::decode(request.payload, {.max_pixels = request.max_pixels});
    if (!decoded) return {request.id, nullptr};
    image::Image picture = image::shrink_to_fit(std::move(*decoded), MAX_SIDE);
    return {request.id, std::make_shared<const InlineImage>(
                            InlineImage{request.id, picture.width, picture.height, std::move(picture.rgba)})};
}

}  // namespace brisvane::term
