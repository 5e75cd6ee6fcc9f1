/*
 * Closes a tab, a window or the program, with a question in between if sessions that have not
 * ended would be cut off. The `confirm_` functions choose the purpose and the tabs concerned, and
 * `ask_or_close` either acts at once or puts the question into the window's dialog slot. Both ways
 * end in `carry_out_close`, which the dialog calls once the user agrees.
 */
#include "shell/closing.hpp"

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "shell/dialog_slot.hpp"
#include "shell/session_summary.hpp"
#include "text/shell.hpp"

namespace brisvane::app {

namespace {

std::vector<std::string> sessions_to_disconnect(Workspace& workspace, std::span<const TabId> tabs) {
    std::vector<std::string> titles;
    for (const TabId id : tabs) {
        const TabState* tab = workspace.find_tab(id);
        // Of three tabs, one with a live session, one with an ended session and one without a
        // summary, only the first gives a title.
        if (const auto session = summarize(tab); session && !session->ended)
            titles.push_back(tab_title(*tab));
    }
    return titles;
}

ConfirmDialog close_question(ConfirmPurpose purpose, std::span<const std::string> sessions) {
    switch (purpose) {
        case ConfirmPurpose::CloseTab:
            return {text::CLOSE_TAB_TITLE, text::sessions_to_disconnect_text(sessions), text::CLOSE_TAB};
        case ConfirmPurpose::CloseWindow:
            return {text::CLOSE_WINDOW_TITLE, text::sessions_to_disconnect_text(sessions),
                    text::CLOSE_WINDOW};
        case ConfirmPurpose::Quit: return {text::QUIT_TITLE, text::quit_text(sessions), text::QUIT};
    }
    // Getting here is undefined behaviour, so a new purpose needs a case of its own above.
    std::unreachable();
}

void ask_or_close(AppState& app, WindowId window, CloseConfirmation close, std::span<const TabId> tabs) {
    const std::vector<std::string> sessions = sessions_to_disconnect(app.workspace, tabs);
    if (sessions.empty()) return carry_out_close(app, window, close);
    close.question = close_question(close.purpose, sessions);
    open_window_dialog(app, window, std::move(close));
}

}  // namespace

void confirm_close_tab(AppState& app, TabId tab) {
    const WindowState* window = app.workspace.window_of(tab);
    // If the slot is taken, the question is dropped and the tab stays open.
    if (window) ask_or_close(app, window->id, {.purpose = ConfirmPurpose::CloseTab, .tab = tab}, {&tab, 1});
}

void confirm_close_window(AppState& app, WindowId window) {
    const WindowState* state = app.workspace.find_window(window);
    // Needed before `ask_or_close`, which would close a window without live sessions at once, even
    // under its dialog.
    if (!state || state->dialog) return;
    if (app.workspace.is_first(window)) {
        // Quitting ends the sessions of all windows, so the question covers their tabs too.
        ask_or_close(app, window, {.purpose = ConfirmPurpose::Quit}, app.workspace.all_tab_ids());
    } else {
        ask_or_close(app, window, {.purpose = ConfirmPurpose::CloseWindow}, state->tabs);
    }
}

void carry_out_close(AppState& app, WindowId window, const CloseConfirmation& confirmation) {
    switch (confirmation.purpose) {
        case ConfirmPurpose::CloseTab: return app.workspace.close_tab(confirmation.tab);
        case ConfirmPurpose::CloseWindow: return app.workspace.remove_window(window);
        // The tabs stay until `on_exit` has saved them.
        case ConfirmPurpose::Quit: return app.desktop.quit();
    }
}

}  // namespace brisvane::app
