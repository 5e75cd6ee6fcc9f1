#pragma once

#include "brisvane/config/app_config.hpp"
#include "launcher/profile_mark.hpp"
#include "settings/save_refusal.hpp"
#include "shell/dialogs.hpp"
#include "tools/forward_form.hpp"

namespace brisvane::app {

/// What the editor's check reads: the profile that the fields describe, and the list that it is to join.
struct CheckedProfile {
    config::StoredProfile profile;
    /// The list's `profiles_revision`.
    std::uint64_t list_revision = 0;

    bool operator==(const CheckedProfile&) const = default;
};

/// A profile as it is being edited.
struct ProfileEditorState {
    /// The stored profile; absent for a new one.
    std::optional<ProfileMark> opened_as;
    /// The working copy. What the fields below stand for is written back by `edited_profile`.
    config::StoredProfile profile;
    std::string folder_text;
    std::string user_text;
    std::vector<ForwardEditorRow> forward_rows;
    bool own_size = false;
    std::uint16_t columns = 0;
    std::uint16_t rows = 0;
    bool own_background = false;
    config::Background background;
    FormErrors<CheckedProfile, config::Issue> issues;
    SaveRefusal refusal;
    /// Shown when the forwards that Telnet hides keep Save from going ahead.
    std::optional<ui::RevealOnce> kept_forwards;
};

/// Where the profile sets no size or background, the fields start from what it inherits.
ProfileEditorState new_profile_editor(std::optional<ProfileMark> opened_as, config::StoredProfile profile,
                                      const config::ProfileList& list, const config::AppConfig& settings);

/// The profile that the fields describe.
config::StoredProfile edited_profile(const ProfileEditorState& editor);

/// Where the stored profile is now; nothing if it is new, or has gone meanwhile.
std::optional<std::size_t> find_edited_profile(const ProfileEditorState& editor,
                                               const config::ProfileList& list);

/// `Confirmed` when the user saves and `edited_profile` can be stored in `list`, whose changes
/// `list_revision` counts.
ConfirmOutcome profile_editor(ui::Ui& ui, ProfileEditorState& editor, const config::ProfileList& list,
                              std::uint64_t list_revision, const BackgroundServices& services);

}  // namespace brisvane::app
