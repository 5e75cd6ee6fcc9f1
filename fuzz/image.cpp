/*
 * Decodes arbitrary bytes under a cap on pixels and checks that shrinking to 16 bounds both sides
 * and keeps four bytes for each pixel.
 */
#include "brisvane/image/image.hpp"

using namespace brisvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto decoded = image::decode({data, size}, {.max_pixels = 1 << 18});
    if (!decoded) return 0;
    const image::Image small = image::shrink_to_fit(std::move(*decoded), 16);
    if (small.width > 16 || small.height > 16 || small.rgba.size() != 4ULL * small.width * small.height) {
        fatal("a shrunk picture has the wrong size");
    }
    return 0;
}
