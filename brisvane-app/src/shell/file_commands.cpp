/*
 * Runs the commands that start from a file picker: playing a recording, exporting the settings and
 * importing them. Each returns quietly without a file, then reads or writes it and turns an error
 * into a dialog in the window. What was read is moved on, a recording into a new playback tab and
 * an import into a review dialog.
 */
#include "shell/file_commands.hpp"

#include <memory>
#include <utility>

#include "brisvane/config/export.hpp"
#include "shell/dialog_slot.hpp"
#include "shell/pickers.hpp"
#include "shell/tab_commands.hpp"
#include "text/errors.hpp"
#include "text/shell.hpp"

namespace brisvane::app {

void play_recording(AppState& app, WindowId window) {
    const auto recordings = session::recordings_dir(app.config, app.data_folder);
    // The picker opens even if no recordings folder is known; it is then given none.
    const auto file = choose_recording_to_play(
        app.file_dialogs, recordings ? std::optional(recordings->directory) : std::nullopt);
    if (!file) return;
    auto recording = record::load_ttyrec(*file);
    if (!recording) {
        return show_window_error(
            app, window,
            text::recording_unplayable_text(display_path(*file), text::error_text(recording.error())));
    }
    open_playback_tab(app, window, *file, std::make_shared<record::TtyrecRecording>(std::move(*recording)));
}

void export_settings(AppState& app, WindowState& window) {
    const auto file = choose_export_file(app.file_dialogs);
    if (!file) return;
    if (const auto written = config::write_export_file(*file, app.config, app.profiles); !written) {
        return show_window_error(app, window.id, text::export_failed_text(text::error_text(written.error())));
    }
    // Success is only a notice, whereas a failure above takes the dialog slot.
    window.launcher_notice = text::exported_text(display_path(*file));
}

void import_settings(AppState& app, WindowId window) {
    const auto file = choose_import_file(app.file_dialogs);
    if (!file) return;
    auto imported = config::read_export_file(*file);
    if (!imported) {
        return show_window_error(app, window,
                                 text::import_unreadable_text(text::error_text(imported.error())));
    }
    // The review is made against the present settings and profiles. Nothing is applied until
    // `show_dialog` sees it confirmed.
    open_window_dialog(app, window, review_import(std::move(*imported), app.config, app.profiles));
}

}  // namespace brisvane::app
