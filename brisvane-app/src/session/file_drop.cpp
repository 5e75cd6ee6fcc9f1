/*
 * Sends files dropped on a session either to the upload queue or into the terminal as text. For a
 * paste all files are read first; then their joined text is sent, or an error is stored, or the
 * text is stored with a question in screen.dialogs, where the session's dialogs pick it up.
 */
#include "session/file_drop.hpp"

#include "brisvane/platform/environment.hpp"
#include "brisvane/session/dropped_files.hpp"
#include "brisvane/ssh/sftp/names.hpp"
#include "brisvane/ui/widgets.hpp"
#include "text/errors.hpp"
#include "text/session.hpp"

namespace brisvane::app {
namespace {

std::vector<text::NonTextFile> non_text_files(std::span<const session::FileText> files) {
    std::vector<text::NonTextFile> doubtful;
    for (const session::FileText& file : files) {
        if (file.text_class == session::FileTextClass::Text) continue;
        // A path such as / has no file name and is shown whole, while /srv/data.bin is shown as
        // data.bin.
        doubtful.push_back({display_path(file.path.has_filename() ? file.path.filename() : file.path),
                            file.text_class == session::FileTextClass::NotTextContent});
    }
    return doubtful;
}

void paste_files(SessionScreen& screen, std::span<const Path> paths) {
    const auto files = session::read_text_files_for_paste(paths);
    if (!files) {
        screen.dialogs.paste_error = {text::PASTE_FILES_FAILED_TITLE, text::error_text(files.error())};
    } else if (const auto doubtful = non_text_files(*files); doubtful.empty()) {
        send_paste(screen, session::join_file_texts(*files));
    } else {
        screen.dialogs.file_paste = {
            session::join_file_texts(*files),
            {text::PASTE_NON_TEXT_TITLE, text::non_text_files_text(doubtful), text::PASTE}};
    }
}

void show_drop_hint(ui::Ui& ui, const std::optional<std::string>& remote_folder) {
    floating(ui, "brisvane-drop-target", {.interactive = false}, [&] {
        // The folder name came from the server, so it is escaped before it is shown.
        label(ui,
              remote_folder ? text::drop_upload_hint(ssh::escape_remote_name(*remote_folder))
                            : text::drop_upload_home_hint(),
              {.style = ui::STRONG_STYLE});
        // Only Windows tells whether Shift is held while another program has the keyboard.
        if (platform::is_windows()) weak_label(ui, text::DROP_SHIFT_HINT);
    });
}

}  // namespace

void take_dropped_files(ui::Ui& ui, SessionScreen& screen) {
    if (const auto drop = ui.input().take<ui::FileDropEvent>()) {
        if (drop->modifiers.shift || screen.telnet) {
            paste_files(screen, drop->paths);
        } else {
            // An empty folder stands for the home folder, which is used until a listing has told
            // the current one.
            queue_uploads(screen, drop->paths, screen.remote_folder.value_or(""));
        }
    }
    if (ui.input().files_hovering() && !screen.telnet) show_drop_hint(ui, screen.remote_folder);
}

}  // namespace brisvane::app
