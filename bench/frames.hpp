#pragma once

#include <functional>
#include <utility>

#include <benchmark/benchmark.h>

#include "brisvane/ui/ui.hpp"

namespace brisvane::ui {

inline void draw_frame(Desktop& desktop, Application& application) {
    desktop.repainter().repaint_all();
    desktop.flush(application);
}

/// Times one frame of an application, once it has dealt with the input that was waiting.
inline void run_frames(benchmark::State& state, Desktop& desktop, Application& application) {
    draw_frame(desktop, application);
    while (state.KeepRunning()) draw_frame(desktop, application);
}

/// Times one frame of a window that shows `draw`.
inline void run_frames(benchmark::State& state, std::function<void(Ui&)> draw) {
    struct Screen final : Application {
        void frame(Ui& ui) override { draw(ui); }

        std::function<void(Ui&)> draw;
    } screen;
    screen.draw = std::move(draw);

    const auto desktop = Desktop::open({.offscreen = true});
    if (!desktop || !(*desktop)->open_window(0, {})) fatal("no window opens");
    run_frames(state, **desktop, screen);
}

}  // namespace brisvane::ui
