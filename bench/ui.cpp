// What describing one frame costs: a list against its length, and a full terminal.

#include <benchmark/benchmark.h>

#include "brisvane/ui/widgets.hpp"
#include "frames.hpp"

namespace brisvane::ui {
namespace {

// Runs once with 50 rows and once with 50,000, so comparing the two times tells how far the cost
// of a frame follows the length of the list.
void list_frame(benchmark::State& state) {
    run_frames(state, [count = static_cast<std::size_t>(state.range(0))](Ui& ui) {
        scroll_area(ui, "list", [&] {
            virtual_rows(ui, {.count = count}, [&](std::size_t index) {
                list_row(ui, std::to_string(index), {.icon = Icon::File});
            });
        });
    });
}
BENCHMARK(list_frame)->Arg(50)->Arg(50'000)->Unit(benchmark::kMicrosecond);

void grid_frame(benchmark::State& state) {
    // `next` lives in the closure and runs on from frame to frame. A frame draws 36 * 112 = 4032
    // glyphs and 4032 % 94 is 84, so the same cell gets another character in the next frame.
    run_frames(state, [font = GridFont(), next = char32_t{0}](Ui& ui) mutable {
        const Painter painter = ui.painter();
        const Size cell = font.cell_size(ui.scale());
        for (int row = 0; row < 36; ++row) {
            for (int column = 0; column < 112; ++column) {
                const Point corner{cell.width * static_cast<float>(column),
                                   cell.height * static_cast<float>(row)};
                // The remainder is 0 to 93 and is taken before the addition, so the characters run
                // from `!` (33) to `~` (126).
                painter.glyph(font, corner, U'!' + next++ % 94, theme::TEXT);
            }
        }
    });
}
BENCHMARK(grid_frame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brisvane::ui
