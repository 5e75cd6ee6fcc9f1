/*
 * Draws scenes into one window in two ways. The OpenGL presenter turns each batch into triangles
 * for an SDL renderer and keeps uploaded bitmaps from frame to frame; the software presenter
 * rasterizes on the processor straight into the window's surface, or through a copy if the pixel
 * format differs. wants_opengl() makes the choice between them without creating anything. The make
 * functions build the presenters, and the OpenGL one can fail.
 */
#include "native/presenter.hpp"

#include <algorithm>
#include <filesystem>
#include <map>
#include <utility>

#include "draw/rasterizer.hpp"
#include "native/sdl.hpp"

namespace brisvane::ui::detail {
namespace {

// Destruction runs in reverse order of the fields, so the textures in uploads_ go before the
// renderer that created them. Keep renderer_ declared first.
class OpenGlPresenter final : public Presenter {
public:
    explicit OpenGlPresenter(SdlPointer<SDL_Renderer> renderer) : renderer_(std::move(renderer)) {
        // Untextured geometry takes its blending from this setting. SDL starts with blending off,
        // and translucent shapes would then overwrite what lies beneath them.
        SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
    }

    void present(const Scene& scene) override {
        // The cache holds bitmaps weakly, so a texture is freed at the first frame after its
        // bitmap's last owner has gone.
        std::erase_if(uploads_, [](const auto& entry) { return entry.first.expired(); });
        const Color clear = scene.background;
        SDL_SetRenderClipRect(renderer_.get(), nullptr);
        SDL_SetRenderDrawColor(renderer_.get(), clear.red, clear.green, clear.blue, clear.alpha);
        SDL_RenderClear(renderer_.get());
        for (const Batch& batch : scene.batches) draw(batch);
        SDL_RenderPresent(renderer_.get());
    }

private:
    struct Upload {
        SdlPointer<SDL_Texture> texture;
        std::uint64_t version = 0;
    };

    /// Null if the graphics card cannot hold it.
    SDL_Texture* upload(const std::shared_ptr<const Bitmap>& bitmap) {
        Upload& upload = uploads_[bitmap];
        // The new version is recorded before the upload, so a bitmap that could not get a texture
        // is not tried again until its version changes.
        if (std::exchange(upload.version, bitmap->version) == bitmap->version) return upload.texture.get();
        const auto [width, height] = bitmap->size;
        if (!upload.texture) {
            upload.texture.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGBA32,
                                                   SDL_TEXTUREACCESS_STATIC, width, height));
        }
        // The pitch is the size of one row in bytes, which is why the height passed to byte_count
        // is 1.
        SDL_UpdateTexture(upload.texture.get(), nullptr, bitmap->rgba.data(),
                          static_cast<int>(byte_count({width, 1})));
        return upload.texture.get();
    }

    void draw(const Batch& batch) {
        SDL_Texture* texture = batch.bitmap ? upload(batch.bitmap) : nullptr;
        if (batch.bitmap && !texture) return;
        vertices_.clear();
        // The indices are resolved here, so vertices_ gets one entry for each index and SDL is
        // given no index list. Two triangles sharing an edge, with 4 vertices and 6 indices,
        // become 6 entries.
        for (const std::uint32_t index : batch.indices) {
            const auto& [position, source, color] = batch.vertices[index];
            // SDL takes colours as floats from 0 to 1: a level of 51 becomes 0.2. The source
            // position is passed on unscaled and so has to be in texture coordinates from 0 to 1
            // already.
            const auto channel = [](std::uint8_t level) { return static_cast<float>(level) / 255; };
            vertices_.push_back(
                {{position.x, position.y},
                 {channel(color.red), channel(color.green), channel(color.blue), channel(color.alpha)},
                 {source.x, source.y}});
        }
        const SDL_Rect clip{static_cast<int>(batch.clip.left), static_cast<int>(batch.clip.top),
                            static_cast<int>(batch.clip.width()), static_cast<int>(batch.clip.height())};
        SDL_SetRenderClipRect(renderer_.get(), &clip);
        SDL_RenderGeometry(renderer_.get(), texture, vertices_.data(), static_cast<int>(vertices_.size()),
                           nullptr, 0);
    }

    SdlPointer<SDL_Renderer> renderer_;
    // Ordering by owner keeps a key's place after its bitmap has expired, and a new bitmap at a
    // reused address cannot be taken for the old one.
    std::map<std::weak_ptr<const Bitmap>, Upload, std::owner_less<>> uploads_;
    std::vector<SDL_Vertex> vertices_;
};

class SoftwarePresenter final : public Presenter {
public:
    explicit SoftwarePresenter(SDL_Window* window) : window_(window) {}

    void present(const Scene& scene) override {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        // A surface of another size means that the window has just been resized, and another frame follows.
        if (!surface || PixelSize{surface->w, surface->h} != scene.size) return;
        // Both formats are 32-bit words with the colours in the same bits, so the rasterizer can
        // write to them directly. Other formats are converted by the blit below.
        if (surface->format == SDL_PIXELFORMAT_XRGB8888 || surface->format == SDL_PIXELFORMAT_ARGB8888) {
            draw(scene, *surface);
        } else if (const SdlPointer<SDL_Surface> own{
                       SDL_CreateSurface(surface->w, surface->h, SDL_PIXELFORMAT_XRGB8888)}) {
            draw(scene, *own);
            SDL_BlitSurface(own.get(), nullptr, surface, nullptr);
        }
        SDL_UpdateWindowSurface(window_);
    }

private:
    static void draw(const Scene& scene, SDL_Surface& surface) {
        // SDL may pad its rows, so the stride comes from the pitch and not from the width. A pitch
        // of 448 bytes is a stride of 112 pixels.
        const std::size_t stride = surface.pitch / BYTES_PER_PIXEL;
        rasterize(scene, {static_cast<std::uint32_t*>(surface.pixels), stride * surface.h}, stride);
    }

    SDL_Window* window_;
};

}  // namespace

bool wants_opengl() {
    if (video_driver_is("dummy")) return false;
    // The hint must be exactly "opengl"; another value, a list of drivers included, selects
    // software.
    if (const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER)) return std::string_view(chosen) == "opengl";
    // An X display on a machine without a graphics device can only imitate OpenGL.
    std::error_code ignored;
    return !video_driver_is("x11") || std::filesystem::exists("/dev/dri", ignored);
}

std::unique_ptr<Presenter> make_opengl_presenter(SDL_Window* window) {
    // The event loop paces frames itself: waiting for the display would hold up input and the other windows.
    SdlPointer<SDL_Renderer> renderer(SDL_CreateRenderer(window, "opengl"));
    return renderer ? std::make_unique<OpenGlPresenter>(std::move(renderer)) : nullptr;
}

std::unique_ptr<Presenter> make_software_presenter(SDL_Window* window) {
    return std::make_unique<SoftwarePresenter>(window);
}

}  // namespace brisvane::ui::detail
