#include "launcher/launcher_page.hpp"

#include <cmath>

#include "brisvane/ui/widgets.hpp"
#include "launcher/launcher_gestures.hpp"
#include "launcher/launcher_list.hpp"
#include "launcher/launcher_prompts.hpp"
#include "text/launcher.hpp"

namespace brisvane::app {

namespace {

constexpr float PAGE_WIDTH = 760;
/// About three profiles.
constexpr float LEAST_LIST_HEIGHT = 120;

/// Up, Down and Escape act on the results while the user types.
void take_search_keys(ui::Input& input, LauncherState& state) {
    input.take_if([&](const ui::Event& event) {
        const auto* key = std::get_if<ui::KeyEvent>(&event);
        if (!key || !key->pressed || key->modifiers.ctrl) return false;
        if (key->key == ui::Key::Down) {
            ++state.selected_entry;
        } else if (key->key == ui::Key::Up) {
            if (state.selected_entry > 0) --state.selected_entry;
        } else if (key->key == ui::Key::Escape) {
            state.search.clear();
            state.selected_entry = 0;
        } else {
            return false;
        }
        state.scroll_to_entry = true;
        return true;
    });
}

/// True when Enter was pressed in it.
bool search_field(ui::Ui& ui, LauncherState& state) {
    const ui::Id id = ui.make_id("brisvane-launcher-search");
    if (ui.focused() == id && ui.enabled() && !ui.blocked()) take_search_keys(ui.input(), state);
    const ui::Response field = text_field(ui, state.search,
                                          {.hint = text::SEARCH_PROFILES_HINT,
                                           .auto_focus = !state.prompt,
                                           .icon = ui::Icon::Search,
                                           .id = id});
    if (field.changed) {
        state.selected_entry = 0;
        state.scroll_to_entry = true;
        state.highlighted_profile.reset();
    }
    return field.submitted;
}

void launcher_filter(LauncherFrame& frame) {
    LauncherState& state = frame.state;
    row(frame.ui, {.wrap = true}, [&] {
        const ui::Response all = chip(frame.ui, text::ALL_FOLDERS, !state.folder_filter);
        if (all) set_folder_filter(state, std::nullopt);
        attach_area(frame, all, std::nullopt);
        for (const FolderPlace& folder : state.tree.top_folders) {
            const ui::Response widget = chip(frame.ui, folder.path, state.folder_filter == folder.path);
            if (widget) set_folder_filter(state, folder.path);
            attach_folder(frame, widget, folder.path);
            accept_reordering(frame, widget, folder, Stacking::Horizontal,
                              widget.rect.inset(-ui::theme::GAP / 2, 0));
        }
    });
}

void launcher_button_row(LauncherFrame& frame) {
    const FolderOrTop& folder = frame.state.folder_filter;
    row(frame.ui, {.wrap = true}, [&] {
        if (button(frame.ui, text::PROFILE_NEW, {.icon = ui::Icon::Plus}))
            frame.request(LauncherAction::NewProfile{folder});
        if (button(frame.ui, text::FOLDER_NEW)) frame.ask(LauncherPrompt::NewFolder{.parent = folder});
        if (folder && button(frame.ui, text::FOLDER_SETTINGS))
            frame.request(LauncherAction::EditFolderSettings{*folder});
    });
}

void launcher_footer(LauncherFrame& frame) {
    ui::Ui& ui = frame.ui;
    panel(ui, {.side = ui::Side::Bottom, .padding = {0, 4}, .fill = ui::theme::BACKGROUND}, [&] {
        if (!is_searching(frame.state)) launcher_button_row(frame);
        separator(ui);
        if (auto typed = quick_connect_form(ui, frame.state.quick_connect, frame.list.profiles.empty()))
            frame.request(LauncherAction::ConnectDestination{std::move(*typed)});
    });
}

}  // namespace

std::optional<LauncherAction> launcher_page(ui::Ui& ui, LauncherState& state, const config::ProfileList& list,
                                            std::uint64_t revision,
                                            const std::optional<std::string>& notice) {
    LauncherFrame frame{ui, state, list};
    // Below this the page scrolls as a whole, so that a short window still shows some rows and every button.
    float& around_list = ui.state<float>(ui.make_id("brisvane-launcher-around-list"));
    const ui::ScrollOptions whole{.fixed_height = true, .content_height = around_list + LEAST_LIST_HEIGHT};
    scroll_area(ui, "brisvane-launcher-page", whole, [&] {
        page(ui, PAGE_WIDTH, [&] {
            const float page_height = ui.available().height();
            const ui::Rect room = ui.available();
            const ui::Response title = heading(ui, text::CONNECTIONS_TITLE);
            // The notice stands whole beside the heading, over what is below it, so that it moves nothing
            // as it comes and goes.
            if (notice) {
                const ui::Rect over{title.rect.right + ui::theme::GAP, room.top - ui::TEXT_BOX_PADDING,
                                    room.right, ui.window_rect().bottom - ui::theme::GAP};
                ui::text_box(ui, "brisvane-launcher-notice", over, ui::Align::Start,
                             [&] { label(ui, *notice); });
            }
            const bool submitted = search_field(ui, state);
            refresh_launcher(state, list, revision);
            if (!is_searching(state)) {
                launcher_filter(frame);
            } else if (submitted && !state.rows.rows.empty()) {
                activate_row(frame, state.rows.rows[state.selected_entry]);
            }
            launcher_footer(frame);
            if (const float around = page_height - ui.available().height();
                std::abs(around - around_list) > 0.5F) {
                around_list = around;
                ui.window().repaint();
            }
            launcher_profile_list(frame);
        });
        // The page takes its room without counting it; this tells the scroll area how high it is.
        ui.allocate({0, 0});
    });
    show_launcher_prompt(frame);
    return std::move(frame.action);
}

}  // namespace brisvane::app
