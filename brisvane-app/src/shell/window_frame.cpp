/*
 * Runs one frame of a window as a fixed series of steps: events and tabs first, then menu,
 * shortcuts, strip and active tab, then the title, and last the dialogs on top. The steps share no
 * window reference; each gets one looked up by id, since the step before may have closed the
 * window. Within a step, the widgets only report what was chosen, and the choice is carried out
 * once the panel is drawn.
 */
#include "shell/window_frame.hpp"

#include <string>
#include <vector>

#include "brisvane/base/match.hpp"
#include "brisvane/platform/environment.hpp"
#include "brisvane/ui/widgets.hpp"
#include "shell/closing.hpp"
#include "shell/dialog_slot.hpp"
#include "shell/menu_bar.hpp"
#include "shell/native_windows.hpp"
#include "shell/status_marks.hpp"
#include "shell/tab_commands.hpp"
#include "shell/tab_content.hpp"
#include "shell/tab_drop.hpp"
#include "shell/tab_shortcuts.hpp"
#include "shell/tab_strip.hpp"
#include "shell/window_commands.hpp"
#include "text/pickers.hpp"
#include "text/shell.hpp"

namespace brisvane::app {

namespace {

/// From the pointer to the corner of the window that a dropped tab opens.
constexpr ui::Point NEW_WINDOW_OFFSET{-40, -15};

// Their heights are given, since a new window is sized around its terminal before anything has been measured.
constexpr ui::PanelOptions MENU_PANEL{.size = ui::theme::CONTROL_HEIGHT + 4, .padding = {4, 2}};
constexpr ui::PanelOptions TAB_PANEL{.size = ui::TAB_HEIGHT, .padding = {ui::theme::GAP, 0}};

/// Commands may remove the window, so every step of a frame looks for it anew.
using FrameStep = void (*)(AppState&, ui::Ui&, WindowState&);

// Once the window is gone, the lookup fails and the remaining steps of the frame are skipped.
void run_step(AppState& app, ui::Ui& ui, FrameStep step) {
    if (WindowState* window = app.workspace.find_window(ui.window().id())) step(app, ui, *window);
}

void prepare_window(AppState& app, ui::Ui& ui, WindowState& window) {
    // The new tab also becomes the active one, so the steps that follow have something to show.
    if (window.tabs.empty()) app.workspace.add_tab_to_window(window);
    track_geometry(window, ui.window());
    pump_tabs(app, ui, window);
    if (ui.input().take<ui::CloseEvent>()) confirm_close_window(app, window.id);
    // As if the user had said yes to quitting: there is no time to ask.
    if (ui.input().take<ui::EndEvent>()) carry_out_close(app, window.id, {.purpose = ConfirmPurpose::Quit});
}

// The menu is disabled while a dialog is open in the window or in its active session. The marks
// and the summary are gathered before drawing and describe the session as it was at that moment.
void run_window_menu(AppState& app, ui::Ui& ui, WindowState& window) {
    std::vector<StatusMark> marks;
    bool enabled = !window.dialog;
    if (const auto* session = app.workspace.active_content<SessionTab>(window.id)) {
        const SessionSummary summary = summarize(*session);
        marks = status_marks(summary, session->screen.handle.forwards->copy(),
                             session->screen.handle.transfers->copy());
        enabled = enabled && !summary.dialog_open;
    }

    std::optional<WindowCommand> command;
    panel(ui, MENU_PANEL, [&] {
        enabled_if(ui, enabled, [&] {
            row(ui, {.gap = 4}, [&] {
                command = show_menu_bar(ui, make_window_model(app.workspace, window), app.config.keyboard);
                // A clicked status mark replaces whatever the menu bar returned, so at most one
                // command runs in a frame.
                if (const auto action = show_status_marks(ui, marks)) command = {*action};
            });
        });
    });
    // Run only after the panel is closed, because the command may remove the window that the
    // drawing code refers to.
    if (command) run_window_command(app, window, *command);
}

/// The keys never reach a screen, even when the window's dialog keeps them from acting.
void run_tab_shortcut(AppState& app, ui::Ui& ui, WindowState& window) {
    std::optional<MenuAction> action;
    ui.input().take_if([&](const ui::Event& event) {
        const auto shortcut = tab_shortcut_for_key(event);
        if (shortcut && shortcut->acts) action = shortcut->action;
        // True for the repeats that do not act as well, so a held key is taken out of the input
        // without running its command again.
        return shortcut.has_value();
    });
    if (action && !window.dialog) run_window_command(app, window, {*action});
}

// Areas and drop point are compared in desktop coordinates, as the tab may land on another window.
// There are three outcomes: over no window it opens a new one, over another window it moves there,
// and over its own it stays where it was.
void drop_tab(AppState& app, const ui::Window& own, const DragOut& drop) {
    std::vector<WindowArea> areas;
    for (const ui::Window* window : app.desktop.windows()) {
        // A minimized window is not on the screen and must not catch the drop.
        if (!window->is_minimized())
            areas.push_back({window->id(), window->position(), window->pixel_size()});
    }
    const auto target = drop_target_window(own.to_desktop(drop.point), own.id(), areas);
    if (!target) {
        // The offset is added before the conversion: a tab let go at (500, 300) in its own window
        // gives (460, 285), so the new window's corner lies up and to the left of the pointer.
        move_tab_to_new_window(app, drop.tab, own.to_desktop(drop.point + NEW_WINDOW_OFFSET));
    } else if (*target != own.id()) {
        move_tab_between_windows(app, drop.tab, *target);
    }
}

void run_tab_strip(AppState& app, ui::Ui& ui, WindowState& window) {
    std::optional<TabStripAction> action;
    panel(ui, TAB_PANEL, [&] {
        enabled_if(ui, !window.dialog,
                   [&] { action = show_tab_strip(ui, make_window_model(app.workspace, window)); });
    });
    if (!action) return;
    // A command may remove the window, so nothing after this may use `window`.
    match(
        *action, [&](const WindowCommand& command) { run_window_command(app, window, command); },
        [&](const ReorderTab& move) { app.workspace.move_tab_to_index(move.tab, move.position); },
        [&](const DragOut& drop) { drop_tab(app, ui.window(), drop); });
}

void show_central_panel(AppState& app, ui::Ui& ui, WindowState& window) {
    const auto session = summarize(app.workspace.active_tab(window.id));
    const bool weak = session && session->weakness != ConnectionWeakness::None;
    if (weak) ui.painter().outline(ui.window_rect(), ui::theme::WARNING_TEXT, WARNING_FRAME_WIDTH);
    // The content is inset by the width of the outline, so that it does not cover the warning.
    place(ui, ui.window_rect().inset(weak ? WARNING_FRAME_WIDTH : 0), [&] {
        // The order matters: shortcuts are taken out of the input before the active tab can see
        // them, and a tab chosen in the menu, by key or in the strip is already the one shown in
        // this frame.
        for (const FrameStep step : {run_window_menu, run_tab_shortcut, run_tab_strip, show_active_tab}) {
            run_step(app, ui, step);
        }
    });
}

void update_title(AppState& app, ui::Ui& ui, WindowState& window) {
    const TabState* tab = app.workspace.active_tab(window.id);
    const std::string title = text::window_title(tab ? tab_title(*tab) : "");
    // The title is set only when it changed, not on every frame.
    if (title != ui.window().title()) ui.window().set_title(title);
}

/// Over any dialog, so that the one whose button asked for a file keeps its place and its edits.
void show_picker_notice(AppState& app, ui::Ui& ui) {
    WindowState* window = app.workspace.find_window(ui.window().id());
    if (!window) return;
    if (app.file_dialogs.take_unavailable()) {
        // The report comes to the whole program, but the notice belongs to one window. The flag
        // keeps it there over later frames until the message is dismissed.
        window->no_file_picker = true;
        app.desktop.repainter().repaint(window->id);
    }
    if (!window->no_file_picker) return;
    const text::Text notice = platform::is_windows() ? text::NO_WINDOWS_FILE_PICKER : text::NO_FILE_PICKER;
    // A scope of its own keeps its widget ids apart from those of a message dialog in the window's
    // dialog slot.
    id_scope(ui, "brisvane-picker-notice", [&] {
        if (message_dialog(ui, {text::ERROR_TITLE, notice.str()})) window->no_file_picker = false;
    });
}

}  // namespace

// The last two calls take no window, since the steps may have removed it. They come after the
// steps, so that they are drawn over them.
void show_window(AppState& app, ui::Ui& ui) {
    for (const FrameStep step : {prepare_window, show_central_panel, update_title}) run_step(app, ui, step);
    show_dialog_slot(app, ui);
    show_picker_notice(app, ui);
}

}  // namespace brisvane::app
