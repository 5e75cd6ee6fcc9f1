/*
 * Edits the defaults of one folder in a working copy and checks them while the dialog is open.
 * `new_folder_editor` fills the state, `folder_editor` draws it in each frame, and
 * `edited_folder_settings` puts the settings together from it. Key files are edited directly in
 * `working_settings`, but the user and the background have members of their own, so
 * `working_settings` alone can be out of date. The profile list is only read here.
 */
#include "launcher/folder_editor.hpp"

#include "brisvane/config/profile.hpp"
#include "brisvane/ui/widgets.hpp"
#include "launcher/editor_parts.hpp"
#include "text/launcher.hpp"

namespace brisvane::app {

namespace {

// An issue within a list is named after the whole field, so `identity_files[0]` becomes the label
// of the key files. A key without a field here is shown as its full path.
std::string field_label(std::string_view key_path) {
    const std::string_view key = first_key(key_path);
    if (key == "user") return text::USER;
    if (key == "background") return text::FOLDER_OWN_BACKGROUND;
    if (key == "identity_files") return text::KEY_FILES;
    return std::string(key_path);
}

void folder_form(ui::Ui& ui, FolderEditorState& editor, const BackgroundServices& services) {
    label(ui, text::FOLDER_SETTINGS_NOTE);
    form(ui, [&] {
        form_row(ui, text::USER, [&] {
            text_field(ui, editor.user_text,
                       {.hint = text::LOCAL_USER_HINT, .width = EDITOR_FIELD_WIDTH, .auto_focus = true});
        });
    });
    key_files_list(ui, editor.working_settings.identity_files, text::KEY_FILES_DEFAULT,
                   services.file_dialogs);
    space(ui);
    checkbox(ui, text::FOLDER_OWN_BACKGROUND, editor.use_background);
    if (editor.use_background) {
        indented(ui, [&] {
            id_scope(ui, "brisvane-folder-background",
                     [&] { background_section(ui, editor.background, services); });
        });
    }
    weak_label(ui, text::FOLDER_SETTINGS_PRECEDENCE);
}

}  // namespace

FolderEditorState new_folder_editor(const std::string& path, const config::ProfileList& list,
                                    const config::AppConfig& settings) {
    const config::FolderSettings* stored = config::find_folder_settings(list.folder_settings, path);
    const config::FolderSettings folder = stored ? *stored : config::FolderSettings{.folder = path};
    // A folder without a background of its own starts from the one in the app's settings, which is
    // what the user sees on ticking the box.
    return {.working_settings = folder,
            .user_text = folder.user.value_or(""),
            .use_background = folder.background.has_value(),
            .background = folder.background.value_or(settings.appearance.background)};
}

config::FolderSettings edited_folder_settings(const FolderEditorState& editor) {
    config::FolderSettings settings = editor.working_settings;
    settings.user = optional_field(editor.user_text);
    // Unticking the box drops the background from the result but not from the editor, so ticking
    // it again brings the choice back.
    settings.background = editor.use_background ? std::optional(editor.background) : std::nullopt;
    return settings;
}

ConfirmOutcome folder_editor(ui::Ui& ui, FolderEditorState& editor, const BackgroundServices& services) {
    // Warnings are left out, so they do not keep the user from saving.
    const auto errors = [](const config::FolderSettings& settings) {
        config::IssueList issues;
        config::validate_folder_settings(issues, "", settings);
        return config::without_warnings(std::move(issues));
    };
    editor.issues.refresh([&] { return edited_folder_settings(editor); }, errors);
    // With the box unticked no picture would be saved, even if `editor.background` still names
    // one.
    editor.refusal.follow_picture(editor.use_background ? editor.background.image : std::nullopt);
    // Needs a variable of its own, because `EditorDialog` holds only a view of the title.
    const std::string title = text::folder_settings_title(editor.working_settings.folder);
    const EditorDialog dialog{"brisvane-folder-editor", title, editor.issues.shown(), field_label,
                              editor.refusal};
    const auto outcome = editor_dialog(ui, dialog, [&] { folder_form(ui, editor, services); });
    if (outcome != ConfirmOutcome::Confirmed) return outcome;
    // The settings are built again because the form may have changed the fields since the refresh
    // above. If the check fails, `Open` keeps the dialog up despite the press on "Save".
    return editor.issues.check(edited_folder_settings(editor), errors) ? outcome : ConfirmOutcome::Open;
}

}  // namespace brisvane::app
