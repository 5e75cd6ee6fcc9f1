/*
 * Builds the entries of a menu afresh from the window model each time it is asked. The active tab
 * is first reduced to a few flags, from which the File, Edit and Connection menus decide what is
 * enabled. The Window menu reads the model directly, while Tools and Help are fixed. Since labels
 * can view strings held by the model, the result must not outlive it.
 */
#include "shell/menu_contents.hpp"

#include <utility>

#include "text/common.hpp"
#include "text/menus.hpp"

namespace brisvane::app {

namespace {

using enum MenuAction;

/// What the active tab allows.
struct ActiveTab {
    bool exists = false;
    /// All false unless it holds a session.
    SessionSummary summary;
    // Stays true after the session has ended, unlike `live`.
    bool session = false;
    bool live = false;
    /// It is a session or a playback.
    bool terminal = false;
};

ActiveTab active_tab_of(const WindowModel& model) {
    const TabStripEntry* tab = model.active_tab();
    // With no active tab the flags stay false, so entries that need a tab are shown disabled, not
    // left out.
    if (!tab) return {};
    return {.exists = true,
            .summary = tab->session.value_or(SessionSummary{}),
            .session = tab->session.has_value(),
            .live = tab->session && !tab->session->ended,
            .terminal = tab->session || tab->playback};
}

std::vector<MenuGroup> file_menu(const ActiveTab& tab) {
    // One slot switches between start and stop, depending on whether a log path is set. A session
    // that ended while logging can still show the stop entry, but disabled.
    const MenuEntry log = tab.summary.log_path ? MenuEntry{text::MENU_STOP_LOG, {StopLog}, tab.live}
                                               : MenuEntry{text::MENU_START_LOG, {StartLog}, tab.live};
    const MenuEntry recording = tab.summary.recording_path
                                    ? MenuEntry{text::MENU_STOP_RECORDING, {StopRecording}, tab.live}
                                    : MenuEntry{text::MENU_START_RECORDING, {StartRecording}, tab.live};
    // True only for a tab that shows neither a session nor a playback; with no tab at all, export
    // and import are disabled too.
    const bool no_terminal = tab.exists && !tab.terminal;
    return {
        {{text::MENU_NEW_TAB, {NewTab}}, {text::MENU_NEW_WINDOW, {NewWindow}}},
        {log, recording, {text::MENU_PLAY_RECORDING, {PlayRecording}}},
        {{text::MENU_EXPORT, {Export}, no_terminal}, {text::MENU_IMPORT, {Import}, no_terminal}},
        {{text::MENU_SETTINGS, {Settings}}},
        {{text::MENU_CLOSE_TAB, {CloseTab}, tab.exists},
         {text::MENU_CLOSE_WINDOW, {CloseWindow}},
         {text::MENU_EXIT, {Exit}}},
    };
}

std::vector<MenuGroup> edit_menu(const ActiveTab& tab) {
    // Pasting needs a running session to receive the text, while copying and selecting also work
    // on an ended session or a playback.
    return {{
        {text::MENU_COPY, {Copy}, tab.terminal},
        {text::MENU_PASTE, {Paste}, tab.live},
        {text::MENU_SELECT_ALL, {SelectAll}, tab.terminal},
    }};
}

std::vector<MenuGroup> connection_menu(const ActiveTab& tab) {
    MenuGroup connection{{text::MENU_CONNECTION_DETAILS, {ConnectionDetails}, tab.session}};
    // A tab without a session has an empty summary and so takes the other branch: it shows the
    // forwarding and file entries, disabled.
    if (tab.summary.telnet) {
        connection.push_back({text::MENU_SEND_BREAK, {SendBreak}, tab.live});
    } else {
        connection.push_back({text::MENU_PORT_FORWARDS, {PortForwards}, tab.live});
        connection.push_back({text::MENU_REMOTE_FILES, {RemoteFiles}, tab.live});
        connection.push_back(
            {text::MENU_TRANSFERS, {ToggleTransfers}, tab.live, tab.summary.transfers_shown});
    }
    // Reconnect and Disconnect are never enabled together: one needs an ended session, the other a
    // session that has not ended.
    return {
        std::move(connection),
        {
            {text::MENU_DUPLICATE_TAB, {DuplicateTab}, tab.terminal},
            {text::RECONNECT, {Reconnect}, tab.summary.ended},
            {text::MENU_DISCONNECT, {Disconnect}, tab.live},
        },
    };
}

std::vector<MenuGroup> tools_menu() {
    return {{{text::MENU_KNOWN_HOSTS, {KnownHosts}}, {text::MENU_GENERATE_KEY_PAIR, {GenerateKeyPair}}}};
}

std::vector<MenuGroup> window_menu(const WindowModel& model) {
    // The move entries compare this pointer with the addresses of the first and last tab, so it
    // must point into model.tabs and not at a copy. The null test comes first there, which also
    // keeps front() and back() from being called on an empty list.
    const TabStripEntry* active = model.active_tab();
    const bool several = model.tabs.size() > 1;
    std::vector<MenuGroup> groups{{
        {text::MENU_NEXT_TAB, {NextTab}, several},
        {text::MENU_PREVIOUS_TAB, {PreviousTab}, several},
        {text::MENU_MOVE_TAB_LEFT, {MoveTabLeft}, active && active != &model.tabs.front()},
        {text::MENU_MOVE_TAB_RIGHT, {MoveTabRight}, active && active != &model.tabs.back()},
        {text::MENU_MOVE_TAB_TO_NEW_WINDOW, {MoveTabToNewWindow}, active != nullptr},
        {text::MENU_RENAME_TAB, {RenameTab}, active != nullptr},
    }};
    MenuGroup& tabs = groups.emplace_back();
    for (const TabStripEntry& tab : model.tabs)
        tabs.push_back({tab.title, {SelectTab, tab.id}, true, tab.active});
    if (model.windows.size() > 1) {
        // This can reallocate `groups` and leave the reference `tabs` dangling, so the tab entries
        // have to be finished by now.
        MenuGroup& windows = groups.emplace_back();
        for (const WindowListEntry& window : model.windows) {
            windows.push_back(
                {window.label, {.action = SelectWindow, .window = window.id}, true, window.current});
        }
    }
    return groups;
}

std::vector<MenuGroup> help_menu() {
    return {
        {{text::MENU_KEYBOARD_SHORTCUTS, {KeyboardShortcuts}}},
        {{text::MENU_LICENSE_AGREEMENT, {LicenseAgreement}},
         {text::MENU_THIRD_PARTY_NOTICES, {ThirdPartyNotices}}},
        {{text::MENU_ABOUT, {About}}},
    };
}

}  // namespace

std::vector<MenuGroup> menu_contents(Menu menu, const WindowModel& model) {
    switch (menu) {
        case Menu::File: return file_menu(active_tab_of(model));
        case Menu::Edit: return edit_menu(active_tab_of(model));
        case Menu::Connection: return connection_menu(active_tab_of(model));
        case Menu::Tools: return tools_menu();
        case Menu::Window: return window_menu(model);
        case Menu::Help: return help_menu();
    }
    // Any value outside the six enumerators is undefined behaviour here, so a caller that casts an
    // index must keep it in range.
    std::unreachable();
}

}  // namespace brisvane::app
