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

/// Times one frame of a window of `desktop` that shows `draw`.
inline void run_frames(benchmark::State& state, Desktop& desktop, std::function<void(Ui&)> draw) {
    struct Screen final : Application {
        void frame(Ui& ui) override { draw(ui); }

        std::function<void(Ui&)> draw;
    } screen;
    screen.draw = std::move(draw);

    if (!desktop.open_window(0, {})) fatal("no window opens");
    run_frames(state, desktop, screen);
}

/// The same on a desktop of its own.
inline void run_frames(benchmark::State& state, std::function<void(Ui&)> draw) {
    const auto desktop = Desktop::open({.offscreen = true});
    if (!desktop) fatal("no window opens");
    run_frames(state, **desktop, std::move(draw));
}

}  // namespace brisvane::ui
