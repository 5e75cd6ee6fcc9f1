#pragma once

#include <memory>

#include "draw/canvas.hpp"

struct SDL_Window;

namespace brisvane::ui::detail {

/// Puts scenes on the screen of one window.
class Presenter {
public:
    virtual ~Presenter() = default;
    virtual void present(const Scene& scene) = 0;
};

/// Whether OpenGL is worth loading. SDL_RENDER_DRIVER=opengl or =software in the environment decides instead.
bool wants_opengl();
/// Null if OpenGL does not work in this window.
std::unique_ptr<Presenter> make_opengl_presenter(SDL_Window* window);
std::unique_ptr<Presenter> make_software_presenter(SDL_Window* window);

}  // namespace brisvane::ui::detail
