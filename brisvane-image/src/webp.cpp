/*
 * Decodes WebP pictures. `read_size` asks the library for the size alone, while `read_pixels`
 * finds the first frame with the demuxer and decodes it straight into its place on the canvas.
 */
#include <memory>

#include <webp/decode.h>
#include <webp/demux.h>

#include "brisvane/base/scope_exit.hpp"
#include "codec.hpp"

namespace brisvane::image {
namespace {

std::optional<Size> read_size(ByteView data) {
    int width = 0;
    int height = 0;
    if (!WebPGetInfo(data.data(), data.size(), &width, &height)) return std::nullopt;
    return Size{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
}

/// A still picture is an animation of one frame.
bool read_pixels(ByteView data, Image& canvas) {
    const WebPData file{data.data(), data.size()};
    const std::unique_ptr<WebPDemuxer, decltype(&WebPDemuxDelete)> frames(WebPDemux(&file), WebPDemuxDelete);
    WebPIterator frame;
    // Frames are numbered from 1.
    if (!frames || !WebPDemuxGetFrame(frames.get(), 1, &frame)) return false;
    // Set up after the frame was obtained, and run before the demuxer is deleted.
    const ScopeExit release([&] { WebPDemuxReleaseIterator(&frame); });
    // The decoder writes without `put_pixel`, so nothing would clip a frame that sticks out.
    if (static_cast<std::uint32_t>(frame.x_offset + frame.width) > canvas.width ||
        static_cast<std::uint32_t>(frame.y_offset + frame.height) > canvas.height) {
        return false;
    }

    // The stride is that of the canvas, so a narrower frame leaves the pixels beside it
    // transparent.
    const std::size_t stride = canvas.width * sizeof(Pixel);
    const auto corner =
        std::span(canvas.rgba).subspan(frame.y_offset * stride + frame.x_offset * sizeof(Pixel));
    return WebPDecodeRGBAInto(frame.fragment.bytes, frame.fragment.size, corner.data(), corner.size(),
                              static_cast<int>(stride)) != nullptr;
}

}  // namespace

const Codec WEBP_CODEC{read_size, read_pixels};

}  // namespace brisvane::image
