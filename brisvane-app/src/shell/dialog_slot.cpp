/*
 * Holds, draws and answers the one modal dialog that a window can have. `open_window_dialog` fills
 * the slot, and `show_dialog_slot` takes the dialog out in a frame, lets the `show_dialog`
 * overload for its type draw it and act on the answer, and puts it back if it stays. While an
 * overload runs, it works on a local value and not on the window, so its action may open another
 * dialog or remove the window.
 */
#include "shell/dialog_slot.hpp"

#include <utility>

#include "settings/settings_window.hpp"
#include "shell/closing.hpp"
#include "shell/launcher_commands.hpp"
#include "shell/native_windows.hpp"
#include "shell/saving.hpp"
#include "text/common.hpp"

namespace brisvane::app {

namespace {

BackgroundServices background_services(AppState& app) {
    return {app.file_dialogs, app.backgrounds, app.transparent_windows};
}

// Each `show_dialog` tells whether its dialog stays open.

bool show_dialog(AppState& /*app*/, ui::Ui& ui, const MessageDialog& dialog) {
    return !message_dialog(ui, dialog);
}

bool show_dialog(AppState& app, ui::Ui& ui, const CloseConfirmation& dialog) {
    const ConfirmOutcome outcome = confirm_dialog(ui, dialog.question);
    // This may remove the window. `dialog` outlives that, since it is no longer stored there.
    if (outcome == ConfirmOutcome::Confirmed) carry_out_close(app, ui.window().id(), dialog);
    return outcome == ConfirmOutcome::Open;
}

bool show_dialog(AppState& app, ui::Ui& ui, RenameTabDialog& dialog) {
    const ConfirmOutcome outcome = rename_tab_dialog(ui, dialog);
    // The tab may have closed while the dialog was open; the name is then dropped and the dialog
    // still ends.
    TabState* tab = app.workspace.find_tab(dialog.tab);
    if (tab && outcome == ConfirmOutcome::Confirmed) tab->name = tab_name_from(dialog.name);
    return outcome == ConfirmOutcome::Open;
}

bool show_dialog(AppState& app, ui::Ui& ui, ProfileEditorState& editor) {
    const ConfirmOutcome outcome =
        profile_editor(ui, editor, app.profiles, app.profiles_revision, background_services(app));
    // A refused edit keeps the editor open, with the reason in its `refusal`.
    if (outcome == ConfirmOutcome::Confirmed) return !store_edited_profile(app, ui.window().id(), editor);
    return outcome == ConfirmOutcome::Open;
}

bool show_dialog(AppState& app, ui::Ui& ui, FolderEditorState& editor) {
    const ConfirmOutcome outcome = folder_editor(ui, editor, background_services(app));
    if (outcome == ConfirmOutcome::Confirmed) return !store_folder_settings(app, ui.window().id(), editor);
    return outcome == ConfirmOutcome::Open;
}

bool show_dialog(AppState& app, ui::Ui& ui, ImportDialogState& dialog) {
    const ConfirmOutcome outcome = import_dialog(ui, dialog);
    if (outcome == ConfirmOutcome::Confirmed)
        apply_import(app, ui.window().id(), dialog.imported, dialog.replace_settings);
    return outcome == ConfirmOutcome::Open;
}

bool show_dialog(AppState& app, ui::Ui& ui, SettingsForm& form) {
    // Has to come before `services`, which dereferences the list. Later frames find it filled.
    if (!app.font_families) app.font_families = platform::list_font_families();
    const SettingsServices services{
        background_services(app),
        *app.font_families,
        config::resolve_ui_language(config::Language::Auto, app.system_ui_language),
    };
    const ConfirmOutcome outcome = settings_window(ui, form, services);
    if (outcome != ConfirmOutcome::Confirmed) return outcome == ConfirmOutcome::Open;
    // The form is checked before its config is moved away, because a refused form stays open and
    // needs its fields intact.
    form.refusal = settings_refusal(app, form.config);
    if (form.refusal) {
        // Turns to the page that the refused picture belongs to, so that the user sees the reason.
        if (form.refusal.picture) form.page = SettingsPage::Appearance;
        return true;
    }
    save_settings(app, ui.window().id(), std::move(form.config));
    return false;
}

bool show_dialog(AppState& /*app*/, ui::Ui& ui, HelpPage& page) {
    return !help_window(ui, page);
}

bool show_dialog(AppState& app, ui::Ui& ui, KeygenDialog& dialog) {
    return !dialog.show(ui, app.file_dialogs);
}

bool show_dialog(AppState& /*app*/, ui::Ui& ui, KnownHostsManager& manager) {
    return !manager.show(ui);
}

}  // namespace

void open_window_dialog(AppState& app, WindowId window, WindowDialog dialog) {
    // The search includes `window` itself. If an exclusive dialog is open anywhere, the new one is
    // dropped, even when it is of another kind.
    if (is_exclusive(dialog)) {
        for (const WindowState& other : app.workspace.windows()) {
            if (other.dialog && is_exclusive(*other.dialog)) return bring_to_front(app, other.id);
        }
    }
    WindowState* state = app.workspace.find_window(window);
    if (!state || state->dialog) return;
    state->dialog = std::move(dialog);
    app.desktop.repainter().repaint(window);
}

void show_window_error(AppState& app, WindowId window, std::string text) {
    WindowState* state = app.workspace.find_window(window);
    if (!state) return;
    // Only a message gives way to an error. With another dialog in the slot, such as an editor,
    // the error is dropped, unless that dialog is just being shown and so has left the slot empty.
    if (state->dialog && std::holds_alternative<MessageDialog>(*state->dialog)) state->dialog.reset();
    open_window_dialog(app, window, MessageDialog{text::ERROR_TITLE, std::move(text)});
}

void show_dialog_slot(AppState& app, ui::Ui& ui) {
    const WindowId id = ui.window().id();
    WindowState* window = app.workspace.find_window(id);
    if (!window || !window->dialog) return;

    // `std::exchange` empties the slot explicitly, as moving from an optional would leave it
    // engaged with a moved-from dialog.
    std::optional<WindowDialog> dialog = std::exchange(window->dialog, std::nullopt);
    const bool stays = std::visit([&](auto& shown) { return show_dialog(app, ui, shown); }, *dialog);
    // The old pointer may dangle after the dialog's action, so the window is looked up again.
    window = app.workspace.find_window(id);
    // A dialog opened by the action wins over the one that was shown, even if that wanted to stay.
    if (stays && window && !window->dialog) window->dialog = std::move(dialog);
}

}  // namespace brisvane::app
