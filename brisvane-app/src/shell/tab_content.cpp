#include "shell/tab_content.hpp"

#include <utility>

#include "brisvane/ui/widgets.hpp"
#include "shell/restored_tab_page.hpp"
#include "shell/tab_commands.hpp"

namespace brisvane::app {

namespace {

/// The tab that is being drawn. A `show_content` that replaces its content must not touch that afterwards.
struct ShownTab {
    AppState& app;
    ui::Ui& ui;
    WindowState& window;
    TabId id;
};

void back_to_connections(const ShownTab& tab) {
    *tab.app.workspace.find_tab(tab.id) = {};
}

void show_content(const ShownTab& /*tab*/, ConnectionsTab& /*connections*/) {}

void show_content(const ShownTab& /*tab*/, SessionTab& /*session*/) {}

void show_content(const ShownTab& /*tab*/, PlaybackTab& /*playback*/) {}

void show_content(const ShownTab& tab, RestoredTab& restored) {
    auto choice = RestoredPageChoice::None;
    enabled_if(tab.ui, !tab.window.dialog, [&] { choice = restored_tab_page(tab.ui, restored.label); });
    if (choice == RestoredPageChoice::Connect) reconnect_tab(tab.app, tab.id);
    if (choice == RestoredPageChoice::BackToConnections) back_to_connections(tab);
}

}  // namespace

void pump_tabs(AppState& app, ui::Ui& /*ui*/, const WindowState& window) {
    for (const TabId id : window.tabs) {
        if (auto* playback = app.workspace.content<PlaybackTab>(id)) playback->repaint.follow(window.id);
        if (auto* session = app.workspace.content<SessionTab>(id)) {
            session->repaint.follow(window.id);
        }
    }
}

void show_active_tab(AppState& app, ui::Ui& ui, WindowState& window) {
    if (!window.active_tab) return;
    const ShownTab tab{app, ui, window, *window.active_tab};
    id_scope(ui, std::to_underlying(tab.id), [&] {
        std::visit([&](auto& content) { show_content(tab, content); }, app.workspace.find_tab(tab.id)->content);
    });
}

}  // namespace brisvane::app
