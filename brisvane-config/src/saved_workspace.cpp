/*
 * Reads, checks and writes the saved windows and their tabs. Most of it follows from the schemas,
 * but a tab holds one of several contents whose keys share its table, so tabs have their own
 * `decode`, `encode` and `check_record`. On reading, the `kind` key picks the alternative, and a
 * second pass over the same table fills it. On writing, the index of the alternative gives the
 * kind.
 */
#include "brisvane/config/saved_workspace.hpp"

#include "brisvane/base/utf8.hpp"
#include "document.hpp"
#include "schema.hpp"

namespace brisvane::config {
namespace {

constexpr std::string_view KIND_KEY = "kind";
// In the order of the alternatives of `SavedContent`.
constexpr std::array<std::string_view, 4> CONTENT_KINDS{"connections", "profile", "destination", "playback"};

void check_tab_name(IssueList& issues, const KeyPath& path, std::string_view name) {
    push_disallowed_chars_issue(issues, path, name);
    // The limit is on characters, as the size of the text would count bytes.
    push_count_issue(issues, path, count_characters(name), MAX_TAB_NAME_CHARACTERS);
}

void check_destination_host(IssueList& issues, const KeyPath& path, std::string_view host) {
    push_disallowed_chars_issue(issues, path, host);
    if (host.starts_with('-')) push_issue(issues, path, IssueKind::LeadingDash);
}

}  // namespace

// Has no keys of its own, so a tab of this kind is written with nothing beyond its name and kind.
template <>
constexpr Schema SCHEMA<SavedContent::Connections>{"Connections"};

template <>
constexpr Schema SCHEMA<SavedContent::Profile>{
    "Profile",
    field("folder", &SavedContent::Profile::folder, push_disallowed_chars_issue),
    field("profile", &SavedContent::Profile::profile, push_disallowed_chars_issue).required(),
};

// The port has no rule, so whatever its type admits is accepted. An empty `identities` is not
// written.
template <>
constexpr Schema SCHEMA<SavedContent::Destination>{
    "Destination",
    field("host", &SavedContent::Destination::host, check_destination_host).required(),
    field("port", &SavedContent::Destination::port),
    field("user", &SavedContent::Destination::user, push_disallowed_chars_issue),
    field("identities", &SavedContent::Destination::identities, push_network_path_issue).sparse(),
    field("require_post_quantum", &SavedContent::Destination::require_post_quantum),
    field("compat", &SavedContent::Destination::compat),
};

template <>
constexpr Schema SCHEMA<SavedContent::Playback>{
    "Playback",
    field("file", &SavedContent::Playback::file, push_network_path_issue).required(),
};

// The kind and the keys of the content stand beside the name, in the tab's own table.
template <>
constexpr Schema SCHEMA<SavedTab>{
    "SavedTab",
    field("name", &SavedTab::name, check_tab_name),
};

template <>
constexpr Schema SCHEMA<SavedWindow>{
    "SavedWindow",
    field("position", &SavedWindow::position, WINDOW_POSITION_BOUNDS),
    field("size", &SavedWindow::size, WINDOW_SIZE_BOUNDS),
    field("monitor_size", &SavedWindow::monitor_size, WINDOW_SIZE_BOUNDS),
    field("maximized", &SavedWindow::maximized),
    field("active", &SavedWindow::active),
    field("tabs", &SavedWindow::tabs),
};

template <>
constexpr Schema SCHEMA<SavedWorkspace>{
    "SavedWorkspace",
    field("windows", &SavedWorkspace::windows),
};

// These overloads are static, since argument-dependent lookup does not see into an unnamed namespace.

static Decoded decode(TomlValue& value, SavedTab& tab) {
    // Reads the name and leaves the other entries in the table for the second pass. A member
    // called `extra` in `SavedTab` would break this, as `decode_entry` would then move the values
    // of the kind and the content out.
    BRISVANE_TRY(decode_fields(value, tab));
    const TomlValue* kind = find_value(std::get<TomlTable>(value.value), KIND_KEY);
    if (kind == nullptr) return fail(missing_field(KIND_KEY));
    const auto* spelling = std::get_if<std::string>(&kind->value);
    if (spelling == nullptr) return fail(invalid_type(*kind, {ExpectedValue::Kind::VariantIdentifier}));

    // Must keep the order of `CONTENT_KINDS`, since `find_spelling` gives an index into both:
    // "destination" is 2 and picks a blank `Destination`. Its default members then stand for the
    // keys that the table lacks.
    const std::array<SavedContent, CONTENT_KINDS.size()> blanks{{{SavedContent::Connections{}},
                                                                 {SavedContent::Profile{}},
                                                                 {SavedContent::Destination{}},
                                                                 {SavedContent::Playback{}}}};
    tab.content = blanks.at(BRISVANE_TRY(find_spelling(*spelling, CONTENT_KINDS)));
    // The keys of the content add nothing to the path of a failure.
    return map_error(
        std::visit([&](auto& content) { return decode_fields(value, content); }, tab.content.value),
        [](DecodeFailure failure) {
            return DecodeFailure{std::move(failure.description), {}, std::move(failure.problem)};
        });
}

// Uses `encode_fields` for both parts so that they append to one table: the name, then the kind,
// then the keys of the content. With index 1 the kind is "profile". Should the variant get more
// alternatives than there are kinds, `at` throws instead of reading past the array.
static Encoded encode(const SavedTab& tab) {
    TomlTable table;
    BRISVANE_TRY(encode_fields(table, tab));
    table.push_back({std::string(KIND_KEY), {std::string(CONTENT_KINDS.at(tab.content.value.index()))}});
    BRISVANE_TRY(
        std::visit([&](const auto& content) { return encode_fields(table, content); }, tab.content.value));
    return TomlValue{std::move(table)};
}

// Checks the profile's name before its folder, while the schema has them the other way round for
// writing. The order here decides which issue is listed first.
static void check_record(IssueList& issues, const KeyPath& path, const SavedContent::Profile& content) {
    check_fields(issues, path, content, &SavedContent::Profile::profile, &SavedContent::Profile::folder);
}

// The content is checked under the tab's own path, because its keys stand in the tab's table: a
// bad host is reported as `host` directly below the tab.
static void check_record(IssueList& issues, const KeyPath& path, const SavedTab& tab) {
    check_fields(issues, path, tab);
    std::visit([&](const auto& content) { check_record(issues, path, content); }, tab.content.value);
}

// Too many tabs do not end the check. The count comes first in the list, and the issues of the
// single tabs follow.
static void check_record(IssueList& issues, const KeyPath& path, const SavedWindow& window) {
    push_count_issue(issues, path / key_of(&SavedWindow::tabs), window.tabs.size(), MAX_SAVED_TABS);
    check_fields(issues, path, window);
}

static void check_record(IssueList& issues, const KeyPath& path, const SavedWorkspace& workspace) {
    push_count_issue(issues, path / key_of(&SavedWorkspace::windows), workspace.windows.size(),
                     MAX_SAVED_WINDOWS);
    check_fields(issues, path, workspace);
}

IssueList validate_saved_workspace(const SavedWorkspace& workspace) {
    return issues_of(workspace);
}

ConfigResult<SavedWorkspace> load_state(const Path& path, std::string_view text) {
    return read_document(path, BRISVANE_TRY(parse_document(path, text)), validate_saved_workspace);
}

Result<std::string, SerializeProblem> serialize_saved_workspace(const SavedWorkspace& workspace) {
    // Encodes a copy made from the windows alone, so nothing else that the given workspace may
    // hold reaches the file.
    return write_document(encode(SavedWorkspace{workspace.windows}));
}

}  // namespace brisvane::config
