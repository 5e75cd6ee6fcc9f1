#pragma once

#include <functional>
#include <utility>

#include <benchmark/benchmark.h>

#include "brisvane/ui/ui.hpp"

namespace brisvane::ui {

/// Times one frame of a window that shows `draw`.
inline void run_frames(benchmark::State& state, std::function<void(Ui&)> draw) {
    struct Screen final : Application {
        void frame(Ui& ui) override { draw(ui); }

        std::function<void(Ui&)> draw;
    } screen;
    screen.draw = std::move(draw);

    const auto desktop = Desktop::open({.offscreen = true});
    if (!desktop || !(*desktop)->open_window(0, {})) fatal("no window opens");
    while (state.KeepRunning()) {
        (*desktop)->repainter().repaint_all();
        (*desktop)->flush(screen);
    }
}

}  // namespace brisvane::ui
