#include "launcher/profile_editor.hpp"

#include <algorithm>
#include <map>

#include "brisvane/base/text.hpp"
#include "brisvane/config/folders.hpp"
#include "brisvane/config/profile.hpp"
#include "brisvane/session/target.hpp"
#include "brisvane/ui/widgets.hpp"
#include "launcher/editor_parts.hpp"
#include "settings/number_options.hpp"
#include "text/errors.hpp"
#include "text/forwards.hpp"
#include "text/launcher.hpp"

namespace brisvane::app {

namespace {

using config::Protocol;
using config::StoredProfile;

std::string field_label(std::string_view key_path) {
    constexpr std::string_view FORWARD = "forwards[";
    if (const std::size_t close = key_path.find(']');
        key_path.starts_with(FORWARD) && key_path.contains(']')) {
        const auto position = parse_integer<std::size_t>(key_path.substr(0, close).substr(FORWARD.size()));
        const std::string_view field = key_path.substr(std::min(close + 2, key_path.size()));
        if (position) return text::forward_label(*position + 1, forward_field_label(field));
    }
    static constexpr std::pair<std::string_view, text::Text> LABELS[] = {
        {"name", text::NAME},       {"folder", text::PROFILE_FOLDER},
        {"host", text::HOST},       {"port", text::PORT},
        {"user", text::USER},       {"identity_files", text::KEY_FILES},
        {"columns", text::COLUMNS}, {"rows", text::ROWS},
    };
    for (const auto& [key, name] : LABELS) {
        if (key == first_key(key_path)) return name;
    }
    return std::string(key_path);
}

config::IssueList errors_of(const StoredProfile& profile, const ProfileEditorState& editor,
                            const config::ProfileList& list) {
    config::IssueList issues;
    config::validate_profile(issues, "", profile);
    const auto namesake = find_marked(list.profiles, {profile.folder, profile.name});
    if (namesake && namesake != find_edited_profile(editor, list))
        issues.push_back({config::IssueKind::DuplicateProfileName, "name"});
    return config::without_warnings(std::move(issues));
}

/// The paths that name one profile only, and that one an SSH profile.
std::vector<std::string> gateway_paths(const config::ProfileList& list) {
    std::map<std::string, int> uses;
    for (const StoredProfile& profile : list.profiles) ++uses[config::profile_path(profile)];
    std::multimap<std::string, std::string> by_name;
    for (const StoredProfile& profile : list.profiles) {
        const std::string path = config::profile_path(profile);
        if (profile.protocol == Protocol::Ssh && uses[path] == 1) by_name.emplace(to_lower(path), path);
    }
    std::vector<std::string> paths;
    paths.reserve(by_name.size());
    for (auto& [name, path] : by_name) paths.push_back(std::move(path));
    return paths;
}

/// The editor's fields during one frame.
class ProfileForm {
public:
    ProfileForm(ui::Ui& ui, ProfileEditorState& editor, const config::ProfileList& list,
                const BackgroundServices& services)
        : ui_(ui),
          editor_(editor),
          profile_(editor.profile),
          list_(list),
          services_(services),
          inherited_(config::find_folder_settings(list.folder_settings,
                                                  config::normalize_folder_path(editor.folder_text))) {}

    void show() {
        id_scope(ui_, "brisvane-profile-form", [&] { form(ui_, [&] { server_fields(); }); });
        if (profile_.protocol == Protocol::Telnet) {
            gateway_note();
            options();
            // Telnet hides the forwards but keeps them, so those that keep Save from going ahead come back,
            // scrolled to when they do.
            if (!forwards_block_save()) {
                editor_.kept_forwards.reset();
            } else {
                if (!editor_.kept_forwards) editor_.kept_forwards.emplace();
                forwards(text::TELNET_KEPT_FORWARDS, &*editor_.kept_forwards);
            }
            return;
        }
        key_files();
        options();
        forwards();
        algorithms();
    }

private:
    void text_row(std::string_view name, std::string& value, std::string_view hint = {}) {
        form_row(ui_, name, [&] {
            text_field(ui_, value, {.hint = hint, .width = EDITOR_FIELD_WIDTH, .auto_focus = true});
        });
    }

    void server_fields() {
        text_row(text::NAME, profile_.name);
        text_row(text::PROFILE_FOLDER, editor_.folder_text, text::PROFILE_FOLDER_HINT);
        form_row(ui_, text::PROTOCOL, [&] { protocol_choice(); });
        text_row(text::HOST, profile_.host);
        form_row(ui_, text::PORT, [&] { number_field(ui_, profile_.port, {.min = 1, .max = 65535}); });
        // The last row is the other protocol's in a moment.
        form_label_room(ui_, text::JUMP_HOST);
        form_label_room(ui_, text::USER);
        if (profile_.protocol == Protocol::Telnet) {
            form_row(ui_, text::JUMP_HOST, [&] { gateway_choice(); });
        } else {
            text_row(text::USER, editor_.user_text,
                     inherited_ && inherited_->user ? text::from_folder_hint(*inherited_->user)
                                                    : std::string(text::LOCAL_USER_HINT));
        }
    }

    void protocol_choice() {
        const bool has_default_port = profile_.port == config::default_port(profile_.protocol);
        radio(ui_, text::PROTOCOL_SSH, profile_.protocol, Protocol::Ssh);
        radio(ui_, text::PROTOCOL_TELNET, profile_.protocol, Protocol::Telnet);
        if (has_default_port) profile_.port = config::default_port(profile_.protocol);
    }

    void gateway_choice() {
        auto& gateway = profile_.jump_host;
        id_scope(ui_, "brisvane-telnet-gateway", [&] {
            combo(ui_, gateway.value_or(text::JUMP_HOST_NONE), {.width = EDITOR_FIELD_WIDTH}, [&] {
                if (menu_item(ui_, text::JUMP_HOST_NONE, {.checked = !gateway})) gateway.reset();
                for (const std::string& path : gateway_paths(list_)) {
                    if (menu_item(ui_, path, {.checked = gateway == path})) gateway = path;
                }
            });
        });
    }

    void gateway_note() {
        using Error = session::TargetError;
        if (!profile_.jump_host) {
            warning_label(ui_, text::TELNET_PROFILE_WARNING);
            return;
        }
        const std::string& path = *profile_.jump_host;
        const StoredProfile* gateway = config::find_profile_by_path(list_.profiles, path);
        if (gateway && gateway->protocol == Protocol::Ssh) {
            label(ui_, text::JUMP_HOST_NOTE);
        } else {
            warning_label(ui_, text::error_text(gateway ? Error{Error::JumpHostNotSsh{path}}
                                                        : Error{Error::JumpHostNotFound{path}}));
        }
    }

    void key_files() {
        const std::string fallback = inherited_ && !inherited_->identity_files.empty()
                                         ? text::folder_key_files_hint(key_files_text(
                                               inherited_->identity_files, text::LIST_SEPARATOR))
                                         : std::string(text::KEY_FILES_DEFAULT);
        key_files_list(ui_, profile_.identity_files, fallback, services_.file_dialogs);
    }

    void options() {
        space(ui_);
        checkbox(ui_, text::OWN_TERMINAL_SIZE, editor_.own_size);
        enabled_if(ui_, editor_.own_size, [&] { indented(ui_, [&] { size_fields(); }); });

        checkbox(ui_, text::PROFILE_OWN_BACKGROUND, editor_.own_background);
        if (editor_.own_background) {
            indented(ui_, [&] {
                id_scope(ui_, "brisvane-profile-background",
                         [&] { background_section(ui_, editor_.background, services_); });
            });
        } else if (inherited_ && inherited_->background) {
            indented(ui_, [&] { weak_label(ui_, text::PROFILE_FOLDER_BACKGROUND_NOTE); });
        }

        checkbox(ui_, text::LOG_WHEN_CONNECTED, profile_.log_on_connect);
        checkbox(ui_, text::RECORD_WHEN_CONNECTED, profile_.record_on_connect);
    }

    void size_fields() {
        row(ui_, [&] {
            label(ui_, text::COLUMNS);
            number_field(ui_, editor_.columns, within(config::COLUMNS_BOUNDS));
            label(ui_, text::ROWS);
            number_field(ui_, editor_.rows, within(config::ROWS_BOUNDS));
        });
    }

    void forwards(std::string_view note = {}, ui::RevealOnce* reveal = nullptr) {
        section(ui_, text::PROFILE_FORWARDS);
        if (!note.empty()) warning_label(ui_, note);
        auto& rows = editor_.forward_rows;
        std::optional<std::size_t> removed;
        for (std::size_t position = 0; position < rows.size(); ++position) {
            id_scope(ui_, "brisvane-profile-forward", [&] {
                id_scope(ui_, rows[position].key, [&] {
                    card(ui_, [&] {
                        forward_form(ui_, rows[position]);
                        button_row(
                            ui_, [&] { show_forward_problems(ui_, rows[position], {}); },
                            [&] {
                                if (button(ui_, text::REMOVE, {.compact = true})) removed = position;
                            });
                    });
                });
            });
        }
        if (removed) rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(*removed));
        const ui::Response add = button(ui_, text::PROFILE_ADD_FORWARD);
        if (reveal) reveal->follow(ui_, add.rect);
        if (add.clicked) rows.emplace_back();
    }

    [[nodiscard]] bool forwards_block_save() const {
        return std::ranges::any_of(editor_.issues.shown(), [](const config::Issue& issue) {
            return issue.path.starts_with("forwards[");
        });
    }

    void algorithms() {
        space(ui_);
        checkbox(ui_, text::REQUIRE_POST_QUANTUM, profile_.require_post_quantum);
        checkbox(ui_, text::COMPATIBILITY_MODE, profile_.compat_mode);
        if (profile_.compat_mode) indented(ui_, [&] { warning_label(ui_, text::COMPATIBILITY_MODE_NOTE); });
    }

    ui::Ui& ui_;
    ProfileEditorState& editor_;
    StoredProfile& profile_;
    const config::ProfileList& list_;
    const BackgroundServices& services_;
    /// The settings of the folder as it is typed now, or null.
    const config::FolderSettings* inherited_;
};

}  // namespace

ProfileEditorState new_profile_editor(std::optional<ProfileMark> opened_as, StoredProfile profile,
                                      const config::ProfileList& list, const config::AppConfig& settings) {
    const config::Background* background = config::profile_background(list.folder_settings, profile);
    ProfileEditorState editor{
        .opened_as = std::move(opened_as),
        .folder_text = profile.folder.value_or(""),
        .user_text = profile.user.value_or(""),
        .own_size = profile.columns || profile.rows,
        .columns = profile.columns.value_or(settings.terminal.columns),
        .rows = profile.rows.value_or(settings.terminal.rows),
        .own_background = profile.background.has_value(),
        .background = background ? *background : settings.appearance.background,
    };
    std::ranges::transform(profile.forwards, std::back_inserter(editor.forward_rows), forward_editor_row);
    editor.profile = std::move(profile);
    return editor;
}

StoredProfile edited_profile(const ProfileEditorState& editor) {
    StoredProfile profile = editor.profile;
    profile.name = trim(editor.profile.name);
    profile.host = trim(editor.profile.host);
    profile.folder = config::normalize_folder_path(editor.folder_text);
    profile.user = optional_field(editor.user_text);
    profile.columns = editor.own_size ? std::optional(editor.columns) : std::nullopt;
    profile.rows = editor.own_size ? std::optional(editor.rows) : std::nullopt;
    profile.background = editor.own_background ? std::optional(editor.background) : std::nullopt;
    profile.forwards.clear();
    std::ranges::transform(editor.forward_rows, std::back_inserter(profile.forwards), forward_from_row);
    return profile;
}

std::optional<std::size_t> find_edited_profile(const ProfileEditorState& editor,
                                               const config::ProfileList& list) {
    return editor.opened_as ? find_marked(list.profiles, *editor.opened_as) : std::nullopt;
}

ConfirmOutcome profile_editor(ui::Ui& ui, ProfileEditorState& editor, const config::ProfileList& list,
                              std::uint64_t list_revision, const BackgroundServices& services) {
    const auto fields = [&] { return CheckedProfile{edited_profile(editor), list_revision}; };
    const auto errors = [&](const CheckedProfile& checked) {
        return errors_of(checked.profile, editor, list);
    };
    editor.issues.refresh(fields, errors);
    editor.refusal.follow_picture(editor.own_background ? editor.background.image : std::nullopt);
    const EditorDialog dialog{"brisvane-profile-editor",
                              editor.opened_as ? text::EDIT_PROFILE_TITLE : text::NEW_PROFILE_TITLE,
                              editor.issues.shown(), field_label, editor.refusal};
    const auto outcome = editor_dialog(ui, dialog, [&] { ProfileForm(ui, editor, list, services).show(); });
    if (outcome != ConfirmOutcome::Confirmed) return outcome;
    return editor.issues.check(fields(), errors) ? outcome : ConfirmOutcome::Open;
}

}  // namespace brisvane::app
