#include "shell/restored_tab_page.hpp"

#include <algorithm>
#include <cmath>

#include "brisvane/ui/widgets.hpp"
#include "text/common.hpp"
#include "text/shell.hpp"

namespace brisvane::app {

RestoredPageChoice restored_tab_page(ui::Ui& ui, std::string_view tab_label) {
    constexpr float BUTTON_WIDTH = 200;
    auto choice = RestoredPageChoice::None;
    page(ui, [&] {
        const ui::Rect room = ui.available();
        column(ui, {.width = room.width(), .align = ui::Align::Center}, [&] {
            // A third of the way down, but never against the tab strip in a low window; on the layout's grid
            // of a 32nd of a point.
            space(ui, std::round(std::max(0.3F * room.height(), 16.0F) * 32) / 32);
            heading(ui, tab_label);
            label(ui, text::RESTORED_TAB_NOTE);
            space(ui, 12);
            if (button(ui, text::CONNECT, {.kind = ui::ButtonKind::Primary, .min_width = BUTTON_WIDTH})) {
                // The tab becomes a session: nothing more of this page is drawn.
                choice = RestoredPageChoice::Connect;
                return;
            }
            if (button(ui, text::BACK_TO_CONNECTIONS, {.min_width = BUTTON_WIDTH})) {
                choice = RestoredPageChoice::BackToConnections;
            }
        });
    });
    return choice;
}

}  // namespace brisvane::app
