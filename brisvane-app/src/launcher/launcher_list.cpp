#include "launcher/launcher_list.hpp"

#include <algorithm>

#include "brisvane/base/match.hpp"
#include "brisvane/ui/widgets.hpp"
#include "launcher/launcher_gestures.hpp"
#include "text/launcher.hpp"

namespace brisvane::app {

namespace {

constexpr float MIN_FREE_AREA_HEIGHT = 28;
constexpr float DROP_LINE_DISTANCE = 2;

std::string profile_subtitle(const config::StoredProfile& profile, bool with_folder) {
    std::string server = profile.protocol == config::Protocol::Telnet
                             ? text::telnet_tab_title(profile.host, profile.port)
                             : text::destination_label(profile.user, profile.host, profile.port);
    return with_folder && profile.folder ? text::name_with_detail(server, *profile.folder) : server;
}

bool is_highlighted(const LauncherState& state, std::size_t position) {
    if (is_searching(state)) return position == state.selected_entry;
    const auto* row = std::get_if<ProfileRow>(&state.rows.rows[position]);
    return row && state.highlighted_profile && state.highlighted_profile->index == row->index;
}

/// Takes the request to scroll to the highlighted row, if there is one.
std::optional<std::size_t> row_to_reveal(LauncherState& state) {
    if (!std::exchange(is_searching(state) ? state.scroll_to_entry : state.scroll_to_highlight, false))
        return std::nullopt;
    for (std::size_t position = 0; position < state.rows.rows.size(); ++position) {
        if (is_highlighted(state, position)) return position;
    }
    return std::nullopt;
}

// Each `draw_row` tells whether the row was clicked.

bool draw_row(LauncherFrame& frame, std::size_t position, ProfileRow row) {
    const config::StoredProfile& profile = frame.list.profiles[row.index];
    const ui::Response widget = list_row(frame.ui, profile.name,
                                         {.selected = is_highlighted(frame.state, position),
                                          .icon = ui::Icon::Terminal,
                                          .subtitle = profile_subtitle(profile, is_searching(frame.state)),
                                          .draggable = true});
    attach_profile(frame, widget, row.index);
    return widget.clicked;
}

bool draw_row(LauncherFrame& frame, std::size_t position, const session::Destination& typed) {
    const auto port = typed.port.value_or(config::default_port(config::Protocol::Ssh));
    return list_row(frame.ui, text::CONNECT_DIRECTLY,
                    {.selected = is_highlighted(frame.state, position),
                     .icon = ui::Icon::ArrowRight,
                     .subtitle = text::destination_label(typed.user, typed.host, port)})
        .clicked;
}

bool draw_row(LauncherFrame& frame, std::size_t position, const FolderRow& row) {
    const ui::Response widget =
        tree_row(frame.ui, row.label, row.expanded, {.icon = ui::Icon::Folder, .draggable = true});
    attach_folder(frame, widget, row.place.path);

    const std::vector<float>& tops = frame.state.rows.tops;
    ui::Rect block = widget.rect.inset(0, -DROP_LINE_DISTANCE);
    block.bottom += tops[row.end] - tops[position + 1];
    accept_reordering(frame, widget, row.place, Stacking::Vertical, block);
    return widget.clicked;
}

bool draw_row(LauncherFrame& frame, std::size_t /*position*/, EmptyFolderRow /*row*/) {
    space(frame.ui, ui::theme::INDENT + ui::theme::GAP);
    weak_label(frame.ui, text::NO_PROFILES_IN_FOLDER);
    return false;
}

/// The room below the rows, which stands for the folder that the list shows.
void free_area(LauncherFrame& frame) {
    ui::Ui& ui = frame.ui;
    const ui::Rect room = ui.available();
    const ui::Rect area = ui.allocate({room.width(), std::max(room.height(), MIN_FREE_AREA_HEIGHT)});
    attach_area(frame, ui.interact(area, {.sense = {.click = true}, .id = ui.make_id("free area")}),
                frame.state.folder_filter);
    if (!is_dragging_profile(ui)) return;
    place(ui, area.inset(ui::theme::GAP, 4), [&] {
        elided_label(ui, text::drop_profile_hint(frame.state.folder_filter), {ui::theme::WEAK_TEXT});
    });
}

}  // namespace

void launcher_profile_list(LauncherFrame& frame) {
    ui::Ui& ui = frame.ui;
    const LauncherRows& rows = frame.state.rows;
    const bool searching = is_searching(frame.state);
    if (searching) weak_label(ui, rows.rows.empty() ? text::NO_PROFILE_MATCHES : text::SEARCH_KEYS_NOTE);

    // Only the room between the filters and the footer, however little, so that the list never lies over the
    // buttons of a short window.
    const float room = ui.available().height();
    scroll_area(ui, "brisvane-launcher-list", {.max_height = room, .fixed_height = true}, [&] {
        if (rows.rows.empty() && !searching) weak_label(ui, text::NO_PROFILES_YET);
        virtual_rows(ui, rows.tops, row_to_reveal(frame.state), [&](std::size_t position) {
            const LauncherRow& row = rows.rows[position];
            if (std::visit([&](const auto& kind) { return draw_row(frame, position, kind); }, row))
                activate_row(frame, row);
        });
        if (!searching) free_area(frame);
    });
}

void activate_row(LauncherFrame& frame, const LauncherRow& row) {
    match(
        row, [&](ProfileRow profile) { frame.request(LauncherAction::Connect{profile.index}); },
        [&](const session::Destination& typed) { frame.request(LauncherAction::ConnectDestination{typed}); },
        [&](const FolderRow& folder) {
            frame.request(LauncherAction::SetFolderCollapsed{folder.place.path, folder.expanded});
        },
        [](EmptyFolderRow) {});
}

}  // namespace brisvane::app
