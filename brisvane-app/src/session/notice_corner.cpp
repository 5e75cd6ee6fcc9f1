/*
 * Places the given cards in a scrolling column of fixed width inside a terminal's top right
 * corner.
 */
#include "session/notice_corner.hpp"

#include <algorithm>

#include "brisvane/ui/overlays.hpp"

namespace brisvane::app {
namespace {

constexpr float WIDTH = 340;
constexpr float MARGIN = 12;
constexpr float MIN_HEIGHT = 80;

}  // namespace

void notice_corner(ui::Ui& ui, ui::Rect terminal, ui::Content cards) {
    const ui::FloatingOptions corner{terminal, ui::Align::End, ui::Align::Start, MARGIN, WIDTH, false};
    // The margin is kept above and below: a height of 600 gives 576, while 60 would give 36 and is
    // raised to 80.
    const float height = std::max(terminal.height() - 2 * MARGIN, MIN_HEIGHT);
    floating(ui, "brisvane-notices", corner,
             [&] { scroll_area(ui, "notices", {.max_height = height}, cards); });
}

}  // namespace brisvane::app
