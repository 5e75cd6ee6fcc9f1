/*
 * Reads, checks and writes the profile list, driven by its schemas. Text is parsed, decoded into
 * the records and handed to the same validation that a caller can run on a list in memory. The
 * list-wide checks are the rules of their fields in the schema, so validation reaches them from
 * there. Serializing calls no validation of its own.
 */
#include <unordered_set>

#include "document.hpp"
#include "profile_list_schema.hpp"
#include "profile_names.hpp"

namespace brisvane::config {
namespace {

// The order of authentication is a setting of config.toml, so a profile's own is neither used nor kept.
constexpr std::string_view DROPPED_PROFILE_KEY = "auth_methods";

}  // namespace

Decoded decode(TomlValue& value, StoredProfile& profile) {
    BRISVANE_TRY(decode_fields(value, profile));
    // The port has to wait until all fields are read, as the protocol key may stand after it or be
    // missing. The table is searched because a port that was written out cannot be told from a
    // default by its value.
    if (find_value(std::get<TomlTable>(value.value), key_of(&StoredProfile::port)) == nullptr) {
        profile.port = default_port(profile.protocol);
    }
    // The key is in no schema field, so decoding put it in `extra`, which encoding would append to
    // the file again.
    std::erase_if(profile.extra, [](const TomlEntry& entry) { return entry.key == DROPPED_PROFILE_KEY; });
    return {};
}

void check_folder_settings(IssueList& issues, const KeyPath& path,
                           const std::vector<FolderSettings>& settings) {
    std::unordered_set<std::string_view> folders;
    for (std::size_t i = 0; i < settings.size(); ++i) {
        const KeyPath record = path[i];
        const KeyPath folder = record / key_of(&FolderSettings::folder);
        push_folder_path_issues(issues, folder, settings[i].folder);
        check_record(issues, record, settings[i]);
        // The later record gets the issue: with folders "a", "b", "a" it stands at index 2.
        if (!folders.insert(settings[i].folder).second)
            push_issue(issues, folder, IssueKind::DuplicateFolderSettings);
    }
}

void check_profiles(IssueList& issues, const KeyPath& path, const std::vector<StoredProfile>& profiles) {
    ProfileNames names;
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        check_record(issues, path[i], profiles[i]);
        if (!names.claim(profiles[i])) {
            push_issue(issues, path[i] / key_of(&StoredProfile::name), IssueKind::DuplicateProfileName);
        }
    }
}

IssueList validate_profile_list(const ProfileList& list) {
    return issues_of(list);
}

void validate_profile(IssueList& issues, std::string_view prefix, const StoredProfile& profile) {
    check_record(issues, KeyPath(prefix), profile);
}

void validate_folder_settings(IssueList& issues, std::string_view prefix, const FolderSettings& settings) {
    check_record(issues, KeyPath(prefix), settings);
}

ConfigResult<ProfileList> read_profile_list(const Path& path, std::string_view text) {
    return read_document(path, BRISVANE_TRY(parse_document(path, text)), validate_profile_list);
}

Result<std::string, SerializeProblem> serialize_profile_list(const ProfileList& list) {
    return write_document(encode(list));
}

}  // namespace brisvane::config
