/*
 * Maps the profile list, its profiles and its folder settings to their keys, rules and presence in
 * the file. The generic code of schema.hpp reads, checks and writes from these tables. The
 * `decode` overload for `StoredProfile` is declared beside them because overload resolution
 * prefers it to the template, which would leave a missing port at the member's default.
 */
#pragma once

#include "background_schema.hpp"
#include "brisvane/config/app_config.hpp"
#include "brisvane/config/profile_list.hpp"
#include "forward_schema.hpp"
#include "schema.hpp"

namespace brisvane::config {

// The position is the value: "telnet" is read as index 1 and cast to `Protocol`, and writing
// indexes by the enumerator. A change of order here or in the enumeration changes what existing
// files mean.
template <>
inline constexpr std::array<std::string_view, 2> SPELLINGS<Protocol>{"ssh", "telnet"};

template <>
inline constexpr Schema SCHEMA<StoredProfile>{
    "StoredProfile",
    field("name", &StoredProfile::name, push_disallowed_chars_issue).required(),
    field("folder", &StoredProfile::folder, push_folder_path_issues),
    field("protocol", &StoredProfile::protocol).sparse(),
    field("host", &StoredProfile::host, push_text_issues).required(),
    field("port", &StoredProfile::port, PORT_BOUNDS),
    field("user", &StoredProfile::user, push_disallowed_chars_issue),
    field("identity_files", &StoredProfile::identity_files, push_network_path_issue),
    field("columns", &StoredProfile::columns, COLUMNS_BOUNDS),
    field("rows", &StoredProfile::rows, ROWS_BOUNDS),
    field("log_on_connect", &StoredProfile::log_on_connect),
    field("record_on_connect", &StoredProfile::record_on_connect),
    field("jump_host", &StoredProfile::jump_host, push_disallowed_chars_issue),
    field("require_post_quantum", &StoredProfile::require_post_quantum),
    field("compat_mode", &StoredProfile::compat_mode),
    field("background", &StoredProfile::background),
    field("forwards", &StoredProfile::forwards),
};

/// A missing port is the protocol's own.
Decoded decode(TomlValue& value, StoredProfile& profile);

// The folder has no rule here, since `check_folder_settings` pushes the path issues itself and a
// rule would report them twice.
template <>
inline constexpr Schema SCHEMA<FolderSettings>{
    "FolderSettings",
    field("folder", &FolderSettings::folder).required(),
    field("user", &FolderSettings::user, push_disallowed_chars_issue),
    field("identity_files", &FolderSettings::identity_files, push_network_path_issue).sparse(),
    field("background", &FolderSettings::background),
};

/// Each with its folder's path, and no folder twice.
void check_folder_settings(IssueList& issues, const KeyPath& path,
                           const std::vector<FolderSettings>& settings);

/// No name twice in a folder.
void check_profiles(IssueList& issues, const KeyPath& path, const std::vector<StoredProfile>& profiles);

// The rules of `folder_settings` and `profiles` take the whole vector, so `check_value` calls each
// once and does not descend. They must therefore call `check_record` for the elements themselves.
template <>
inline constexpr Schema SCHEMA<ProfileList>{
    "ProfileList",
    field("folders", &ProfileList::folders, push_folder_path_issues).sparse(),
    field("folder_order", &ProfileList::folder_order, push_folder_path_issues).sparse(),
    field("collapsed_folders", &ProfileList::collapsed_folders, push_folder_path_issues).sparse(),
    field("folder_settings", &ProfileList::folder_settings, check_folder_settings).sparse(),
    field("profiles", &ProfileList::profiles, check_profiles),
};

}  // namespace brisvane::config
