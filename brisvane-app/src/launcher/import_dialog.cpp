/*
 * Shows what an import would bring before anything is changed. `review_import` compares the file
 * with the current settings and profiles once, and `import_dialog` then draws that result in each
 * frame and reports the user's choice. Drawing changes nothing in the state but
 * `replace_settings`. A review entry names its profile by index, so `imported.profiles` must keep
 * its order for as long as the review is in use.
 */
#include "launcher/import_dialog.hpp"

#include <algorithm>

#include "brisvane/config/profile.hpp"
#include "brisvane/ui/widgets.hpp"
#include "launcher/editor_parts.hpp"
#include "text/launcher.hpp"

namespace brisvane::app {

namespace {

using config::ProfileReview;

constexpr float DIALOG_WIDTH = 620;

text::Text risk_text(config::ConfigChangeRisk risk) {
    using enum config::ConfigChangeRisk;
    // There is no default, and a risk without a case would run into `std::unreachable`, which is
    // undefined behaviour. A new risk therefore needs its case here.
    switch (risk) {
        case ClipboardWriteEnabled: return text::IMPORT_RISK_CLIPBOARD_WRITE;
        case ClipboardLimitRaised: return text::IMPORT_RISK_CLIPBOARD_LIMIT;
        case ImageLimitRaised: return text::IMPORT_RISK_IMAGE_LIMIT;
        case AuthMethodAdded: return text::IMPORT_RISK_AUTH_METHOD;
    }
    std::unreachable();
}

std::string imported_profile_line(const config::StoredProfile& profile) {
    return config::profile_path(profile) + "    " +
           text::destination_label(profile.user, profile.host, profile.port);
}

void settings_review(ui::Ui& ui, ImportDialogState& dialog) {
    // Returns before the checkbox is drawn, so `replace_settings` keeps its initial false when
    // there is nothing to replace.
    if (!dialog.settings_differ) {
        label(ui, text::IMPORT_SAME_SETTINGS);
        return;
    }
    checkbox(ui, text::IMPORT_REPLACE_SETTINGS, dialog.replace_settings);
    if (dialog.risks.empty()) return;
    column(ui, {.gap = 2}, [&] {
        warning_label(ui, text::IMPORT_RISKS);
        // The risks are listed whether or not the box is ticked, so the user can read them before
        // deciding.
        for (const auto risk : dialog.risks) warning_label(ui, risk_text(risk));
    });
}

void added_profile(ui::Ui& ui, const config::StoredProfile& profile, const ProfileReview& review) {
    column(ui, {.gap = 0}, [&] {
        label(ui, imported_profile_line(profile));
        if (review.compat_mode) indented(ui, [&] { warning_label(ui, text::IMPORT_MARK_COMPATIBILITY); });
        if (review.open_listener)
            indented(ui, [&] { warning_label(ui, text::IMPORT_MARK_EXPOSED_FORWARDS); });
        if (!profile.identity_files.empty())
            weak_label(ui, text::key_files_line(key_files_text(profile.identity_files, ", ")));
    });
}

// Goes through the review twice, first for the profiles to add and then for those that clash. With
// three profiles of which one clashes, two stand under the first heading and one under the second.
void profile_review(ui::Ui& ui, const ImportDialogState& dialog) {
    const auto& profiles = dialog.imported.profiles;
    section(ui, text::IMPORT_PROFILES_TO_ADD);
    for (const ProfileReview& review : dialog.review) {
        if (!review.clash) added_profile(ui, profiles[review.index], review);
    }
    // `all_of` also holds for an empty review, so a file without profiles gets this line too.
    // `any_of` is false then, which leaves out the heading for skipped ones.
    if (std::ranges::all_of(dialog.review, &ProfileReview::clash)) weak_label(ui, text::IMPORT_NO_PROFILES);
    if (std::ranges::any_of(dialog.review, &ProfileReview::clash)) section(ui, text::IMPORT_PROFILES_SKIPPED);
    for (const ProfileReview& review : dialog.review) {
        if (review.clash) weak_label(ui, imported_profile_line(profiles[review.index]));
    }
}

// Matches the marks that `added_profile` draws, so a new mark there belongs here as well. A
// clashing profile is listed as skipped and without marks, so it does not count.
bool lowers_security(const ProfileReview& review) {
    return !review.clash && (review.compat_mode || review.open_listener);
}

}  // namespace

ImportDialogState review_import(config::ExportFile imported, const config::AppConfig& settings,
                                const config::ProfileList& list) {
    ImportDialogState dialog{.review = config::review_imported_profiles(imported.profiles, list.profiles),
                             .risks = config::risky_config_changes(imported.config, settings),
                             .settings_differ = config::app_config_differs(imported.config, settings)};
    // Moved only now, because the review, the risks and the comparison above still read
    // `imported`.
    dialog.imported = std::move(imported);
    return dialog;
}

ConfirmOutcome import_dialog(ui::Ui& ui, ImportDialogState& dialog) {
    // Stays `None` unless the button row reports something, as it is set only inside the modal's
    // content.
    auto choice = ui::DialogChoice::None;
    const bool dismissed = modal(ui, "brisvane-import", {text::IMPORT_TITLE, DIALOG_WIDTH}, [&] {
        settings_review(ui, dialog);
        // The list takes at most half of the window: 400 of a height of 800.
        scroll_area(ui, "profiles", {.max_height = ui.window_rect().height() / 2, .framed = true},
                    [&] { profile_review(ui, dialog); });
        // Outside the list, so that a long one cannot hide it.
        if (std::ranges::any_of(dialog.review, lowers_security)) warning_label(ui, text::IMPORT_CHECK_MARKED);
        choice = dialog_button_row(ui, text::IMPORT_BUTTON);
    });
    return dialog_outcome(choice, dismissed);
}

}  // namespace brisvane::app
