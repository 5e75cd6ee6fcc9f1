/*
 * Gives SDL's objects and strings owning pointers that release each with its matching SDL
 * function, and tells which video driver is running.
 */
#pragma once

#include <memory>
#include <string_view>

#include <SDL3/SDL.h>

namespace brisvane::ui::detail {

struct SdlDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
    void operator()(SDL_Surface* surface) const { SDL_DestroySurface(surface); }
    void operator()(SDL_Cursor* cursor) const { SDL_DestroyCursor(cursor); }
    void operator()(char* text) const { SDL_free(text); }
};

// A renderer has to be destroyed before its window, so declare the window's pointer first.
template <class T>
using SdlPointer = std::unique_ptr<T, SdlDeleter>;

// False as long as SDL's video is not initialised, since there is no driver name then.
inline bool video_driver_is(std::string_view name) {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && driver == name;
}

}  // namespace brisvane::ui::detail
