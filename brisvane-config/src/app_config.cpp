/*
 * Turns settings text into a checked AppConfig and back, and resolves the interface language.
 * Loading runs parse_document first and hands the table to read_document along with
 * validate_app_config; saving encodes the record and passes the result, failure included, to
 * write_document. The check_record here sets the order in which issues are listed.
 */
#include <set>

#include "app_config_schema.hpp"
#include "brisvane/base/text.hpp"
#include "document.hpp"

namespace brisvane::config {

Decoded decode(TomlValue& value, Language& language) {
    // The position in SPELLINGS is cast straight to the enumerator, so the two orders must agree:
    // "ja" stands at 1 and becomes the enumerator of value 1.
    const auto position = find_spelling(BRISVANE_TRY(enumerator_name(value)), SPELLINGS<Language>);
    language = position ? static_cast<Language>(*position) : Language::Auto;
    return expect_no_payload(value);
}

void check_auth_methods(IssueList& issues, const KeyPath& path, const std::vector<AuthMethod>& methods) {
    if (methods.empty()) push_issue(issues, path, IssueKind::NoAuthMethod);
    // The set drops repeats: two equal methods give 1 against 2. An empty list gives 0 against 0,
    // so it gets NoAuthMethod alone.
    if (std::set(methods.begin(), methods.end()).size() < methods.size()) {
        push_issue(issues, path, IssueKind::DuplicateAuthMethod);
    }
}

void check_record(IssueList& issues, const KeyPath& path, const AppConfig& config) {
    check_fields(issues, path, config, &AppConfig::font, &AppConfig::terminal, &AppConfig::colors,
                 &AppConfig::appearance);

    const KeyPath logging = path / key_of(&AppConfig::logging);
    const KeyPath recording = path / key_of(&AppConfig::recording);
    // Both file names are checked before both directories, so each of the two records is visited
    // twice.
    check_fields(issues, logging, config.logging, &LoggingConfig::file_name);
    check_fields(issues, recording, config.recording, &RecordingConfig::file_name);
    check_fields(issues, logging, config.logging, &LoggingConfig::directory);
    check_fields(issues, recording, config.recording, &RecordingConfig::directory);

    check_fields(issues, path, config, &AppConfig::images, &AppConfig::clipboard, &AppConfig::keyboard,
                 &AppConfig::notifications, &AppConfig::startup, &AppConfig::auth);
}

bool resolve_ui_language(Language language, std::optional<std::string_view> system_language) {
    if (language != Language::Auto) return language == Language::Ja;
    const std::string_view name = system_language.value_or("");
    // Cuts at the first separator: "ja_JP.UTF-8" becomes "ja". Without a separator the whole name
    // is compared, and an absent system language is empty and gives false.
    return equal_ignoring_ascii_case(name.substr(0, name.find_first_of("-._@")), "ja");
}

IssueList validate_app_config(const AppConfig& config) {
    return issues_of(config);
}

ConfigResult<AppConfig> parse_config(const Path& path, std::string_view text) {
    return read_document(path, BRISVANE_TRY(parse_document(path, text)), validate_app_config);
}

Result<std::string, SerializeProblem> serialize_config_file(const AppConfig& config) {
    return write_document(encode(config));
}

}  // namespace brisvane::config
