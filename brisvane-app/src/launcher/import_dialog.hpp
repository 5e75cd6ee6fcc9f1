#pragma once

#include "brisvane/config/export.hpp"
#include "shell/dialogs.hpp"

namespace brisvane::app {

/// What importing a file would do, as of when it was read.
struct ImportDialogState {
    config::ExportFile imported;
    std::vector<config::ProfileReview> review;
    std::vector<config::ConfigChangeRisk> risks;
    bool settings_differ = false;
    /// The user's choice, which is offered only if the settings differ.
    bool replace_settings = false;
};

ImportDialogState review_import(config::ExportFile imported, const config::AppConfig& settings,
                                const config::ProfileList& list);

ConfirmOutcome import_dialog(ui::Ui& ui, ImportDialogState& dialog);

}  // namespace brisvane::app
