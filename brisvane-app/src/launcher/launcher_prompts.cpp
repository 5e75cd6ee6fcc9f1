#include "launcher/launcher_prompts.hpp"

#include <algorithm>

#include "brisvane/base/text.hpp"
#include "brisvane/config/folders.hpp"
#include "brisvane/ui/widgets.hpp"
#include "shell/dialogs.hpp"
#include "text/launcher.hpp"
#include "text/shell.hpp"

namespace brisvane::app {

namespace {

constexpr float NAME_DIALOG_WIDTH = 420;
constexpr std::size_t MAX_FOLDER_NAME_CHARACTERS = 100;

ConfirmOutcome folder_name_modal(ui::Ui& ui, std::string_view title, std::string_view parent,
                                 std::string& name, std::string_view main_label) {
    auto choice = ui::DialogChoice::None;
    const bool dismissed = modal(ui, "brisvane-folder-name", {title, NAME_DIALOG_WIDTH}, [&] {
        elided_label(ui, text::location_label(parent.empty() ? std::nullopt : std::optional(parent)),
                     {ui::theme::WEAK_TEXT});
        label(ui, text::NAME);
        text_field(ui, name, {.max_characters = MAX_FOLDER_NAME_CHARACTERS, .auto_focus = true});
        choice = dialog_button_row(ui, main_label, {.kind = ui::ButtonKind::Primary}, [&] {
            if (name.contains('/')) error_label(ui, text::FOLDER_NAME_HAS_SLASH);
        });
    });
    if (choice == ui::DialogChoice::Main && (trim(name).empty() || name.contains('/')))
        return ConfirmOutcome::Open;
    return dialog_outcome(choice, dismissed);
}

ConfirmOutcome confirm_deletion(ui::Ui& ui, std::string title, std::string question) {
    return confirm_dialog(ui, {std::move(title), std::move(question), text::DELETE_BUTTON, true});
}

ConfirmOutcome show_prompt(LauncherFrame& frame, LauncherPrompt::NewFolder& prompt) {
    const auto outcome = folder_name_modal(frame.ui, text::NEW_FOLDER_TITLE, prompt.parent.value_or(""),
                                           prompt.name, text::CREATE);
    if (outcome == ConfirmOutcome::Confirmed)
        frame.request(LauncherAction::CreateFolder{prompt.name, prompt.parent});
    return outcome;
}

ConfirmOutcome show_prompt(LauncherFrame& frame, LauncherPrompt::RenameFolder& prompt) {
    const auto outcome =
        folder_name_modal(frame.ui, text::RENAME_FOLDER_TITLE, config::folder_parent_path(prompt.path),
                          prompt.name, text::RENAME);
    if (outcome == ConfirmOutcome::Confirmed)
        frame.request(LauncherAction::RenameFolder{prompt.path, prompt.name});
    return outcome;
}

ConfirmOutcome show_prompt(LauncherFrame& frame, LauncherPrompt::DeleteFolder& prompt) {
    const auto outcome = confirm_deletion(frame.ui, text::DELETE_FOLDER_TITLE,
                                          text::delete_folder_text(prompt.path, prompt.count));
    if (outcome != ConfirmOutcome::Confirmed || !config::folder_known(frame.list, prompt.path))
        return outcome;
    // Another window may have changed the folder, and the user agreed only to what they were told.
    const std::size_t count = folder_delete_prompt(frame.list, prompt.path).count;
    if (std::exchange(prompt.count, count) != count) return ConfirmOutcome::Open;
    frame.request(LauncherAction::DeleteFolder{prompt.path});
    return outcome;
}

ConfirmOutcome show_prompt(LauncherFrame& frame, const LauncherPrompt::DeleteProfile& prompt) {
    const auto outcome = confirm_deletion(frame.ui, text::DELETE_PROFILE_TITLE,
                                          text::delete_profile_text(prompt.profile.name));
    if (outcome != ConfirmOutcome::Confirmed) return outcome;
    frame.state.highlighted_profile.reset();
    if (const auto index = find_marked(frame.list.profiles, prompt.profile))
        frame.request(LauncherAction::DeleteProfile{*index});
    return outcome;
}

}  // namespace

LauncherPrompt::DeleteFolder folder_delete_prompt(const config::ProfileList& list, const std::string& path) {
    const auto count = std::ranges::count_if(
        list.profiles, [&](const auto& profile) { return config::is_in_folder(profile.folder, path); });
    return {path, static_cast<std::size_t>(count)};
}

void show_launcher_prompt(LauncherFrame& frame) {
    auto& prompt = frame.state.prompt;
    if (!prompt) return;
    const auto outcome = std::visit([&](auto& open) { return show_prompt(frame, open); }, prompt->value);
    if (outcome != ConfirmOutcome::Open) prompt.reset();
}

}  // namespace brisvane::app
