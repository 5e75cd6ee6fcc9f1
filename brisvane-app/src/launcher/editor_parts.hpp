#pragma once

// What the profile editor and the folder editor have in common.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "brisvane/config/issue.hpp"
#include "brisvane/platform/file_dialogs.hpp"
#include "settings/save_refusal.hpp"
#include "shell/dialogs.hpp"

namespace brisvane::app {

inline constexpr float EDITOR_FIELD_WIDTH = 320;

struct EditorDialog {
    std::string_view name;
    std::string_view title;
    /// What the last attempt to save found wrong, and the name of the field that a key path means.
    const config::IssueList& issues;
    std::string (*field_label)(std::string_view key_path);
    const SaveRefusal& refusal;
};

/// The dialog around an editor's fields. `Confirmed` means that "Save" was pressed.
ConfirmOutcome editor_dialog(ui::Ui& ui, const EditorDialog& dialog, ui::Content fields);

/// The first key of a key path.
std::string_view first_key(std::string_view key_path);

/// What a field holds, trimmed; nothing if that is empty.
std::optional<std::string> optional_field(std::string_view typed);

void key_files_list(ui::Ui& ui, std::vector<Path>& files, std::string_view empty_text,
                    platform::FileDialogs& file_dialogs);

/// The paths in one line.
std::string key_files_text(std::span<const Path> files, std::string_view separator);

}  // namespace brisvane::app
