/*
 * Draws the modal around an editor's fields and the list of key files inside it, and turns typed
 * text and key paths into the values that the editors need. Nothing here keeps state between
 * frames: the caller owns the fields, the issues and the vector of files, which `key_files_list`
 * changes in place. `editor_dialog` only reports what the user chose, so checking the fields is up
 * to its caller.
 */
#include "launcher/editor_parts.hpp"

#include <algorithm>

#include "brisvane/base/text.hpp"
#include "brisvane/platform/paths.hpp"
#include "brisvane/platform/user_folders.hpp"
#include "brisvane/ui/widgets.hpp"
#include "shell/pickers.hpp"
#include "text/errors.hpp"
#include "text/launcher.hpp"

namespace brisvane::app {

namespace {

constexpr float EDITOR_WIDTH = 620;
/// Of the window's height.
constexpr float MAX_FORM_SHARE = 0.7F;

// The list stays as it is if no file was chosen or if `same_path` finds the file in it already.
void add_key_file(std::vector<Path>& files, platform::FileDialogs& file_dialogs) {
    auto chosen = choose_private_key_file(file_dialogs, platform::ssh_dir());
    if (chosen &&
        std::ranges::none_of(files, [&](const Path& file) { return platform::same_path(file, *chosen); }))
        files.push_back(std::move(*chosen));
}

}  // namespace

ConfirmOutcome editor_dialog(ui::Ui& ui, const EditorDialog& dialog, ui::Content fields) {
    auto choice = ui::DialogChoice::None;
    const bool dismissed = modal(ui, dialog.name, {dialog.title, EDITOR_WIDTH}, [&] {
        // As high when a tick opens a block of fields as before, so that the buttons stay where they are.
        scroll_area(ui, "fields",
                    {.max_height = MAX_FORM_SHARE * ui.window_rect().height(), .fixed_height = true}, fields);
        choice = dialog_button_row(ui, text::SAVE, {.kind = ui::ButtonKind::Primary}, [&] {
            for (const config::Issue& issue : dialog.issues)
                error_label(ui, text::colon_joined(dialog.field_label(issue.path), text::issue_text(issue)));
            show_save_refusal(ui, dialog.refusal);
        });
    });
    return dialog_outcome(choice, dismissed);
}

// Without a bracket or a dot, the whole path is the key: `identity_files[2]` gives
// `identity_files`, and `user` stays `user`. The result points into the argument and must not
// outlive its text.
std::string_view first_key(std::string_view key_path) {
    return key_path.substr(0, key_path.find_first_of("[."));
}

std::optional<std::string> optional_field(std::string_view typed) {
    const std::string_view value = trim(typed);
    return value.empty() ? std::nullopt : std::optional<std::string>(value);
}

void key_files_list(ui::Ui& ui, std::vector<Path>& files, std::string_view empty_text,
                    platform::FileDialogs& file_dialogs) {
    section(ui, text::KEY_FILES);
    if (files.empty()) weak_label(ui, empty_text);
    // Only noted in the loop, since erasing there would invalidate the iterators that the loop
    // still uses.
    auto removed = files.end();
    for (auto file = files.begin(); file != files.end(); ++file) {
        const std::string shown = display_path(*file);
        id_scope(ui, shown, [&] {
            split_row(
                ui, [&] { path_label(ui, shown); },
                [&] {
                    if (button(ui, text::REMOVE, {.compact = true})) removed = file;
                });
        });
    }
    // Must come before a file is added: `push_back` may reallocate the vector, which would leave
    // `removed` dangling.
    if (removed != files.end()) files.erase(removed);
    if (button(ui, text::KEY_FILES_ADD)) add_key_file(files, file_dialogs);
}

std::string key_files_text(std::span<const Path> files, std::string_view separator) {
    std::string line;
    for (const Path& file : files) line.append(line.empty() ? "" : separator).append(display_path(file));
    return line;
}

}  // namespace brisvane::app
