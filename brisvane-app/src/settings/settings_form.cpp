/*
 * Builds the form from the stored settings, checks it and decides whether a Save may go ahead. The
 * authentication rows are edited apart from the config, so they are written back into it before
 * each check. Problems carry the setting's key, which also picks the page to turn to after a
 * failed Save.
 */
#include "settings/settings_form.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

#include "brisvane/record/file_name.hpp"
#include "text/common.hpp"
#include "text/errors.hpp"

namespace brisvane::app {
namespace {

std::optional<SettingsPage> settings_page_for_key(std::string_view key) {
    using enum SettingsPage;
    // Only the part before the first dot counts: "logging.file_name" gives "logging" and so Logs.
    // A key without a dot is compared whole.
    static constexpr std::pair<std::string_view, SettingsPage> PAGES[] = {
        {"language", General},      {"keyboard", General}, {"notifications", General}, {"startup", General},
        {"auth", Connection},       {"font", Font},        {"terminal", Terminal},     {"colors", Terminal},
        {"appearance", Appearance}, {"logging", Logs},     {"recording", Logs},
    };
    for (const auto& [section, page] : PAGES) {
        if (section == key.substr(0, key.find('.'))) return page;
    }
    return std::nullopt;
}

std::vector<SettingsProblem> find_problems(const config::AppConfig& settings) {
    std::vector<SettingsProblem> problems;
    // Warnings are left out, so they do not block a Save.
    for (const config::Issue& issue : config::without_warnings(config::validate_app_config(settings)))
        problems.push_back({issue.path, text::issue_text(issue)});

    // A template is checked by expanding it with sample values; only failure matters, and the
    // resulting name is dropped.
    const record::FileNameValues sample{"profile", "host", platform::local_time()};
    const auto check_template = [&](std::string key, std::string_view name_template) {
        if (const auto name = record::expand_file_name_template(name_template, sample); !name)
            problems.push_back({std::move(key), text::error_text(name.error())});
    };
    check_template("logging.file_name", settings.logging.file_name);
    check_template("recording.file_name", settings.recording.file_name);
    return problems;
}

void take_auth_rows(config::AppConfig& settings, const std::vector<AuthRow>& rows) {
    // Cleared first, because this runs on every check and would otherwise append the methods
    // again. Row order becomes the order of the methods.
    settings.auth.methods.clear();
    for (const AuthRow& row : rows) {
        if (row.ticked) settings.auth.methods.push_back(row.method);
    }
}

}  // namespace

SettingsForm new_settings_form(config::AppConfig settings,
                               const std::optional<config::ConfigError>& read_error) {
    SettingsForm form{std::move(settings)};
    // Refers to the form's own config, since `settings` has been moved from.
    const std::vector<config::AuthMethod>& used = form.config.auth.methods;
    for (const config::AuthMethod method : used) form.auth_rows.push_back({method, true});
    for (const config::AuthMethod method : config::ALL_AUTH_METHODS) {
        // Unused methods follow the used ones, unticked. With Password and Agent stored, those two
        // come first in that order, then the other methods.
        if (std::ranges::count(used, method) == 0) form.auth_rows.push_back({method, false});
    }
    if (read_error) form.read_error_note = text::settings_not_overwritten_text(text::error_text(*read_error));
    return form;
}

void refresh_settings_problems(SettingsForm& form) {
    form.problems.refresh(
        [&]() -> const config::AppConfig& {
            // The rows are folded in here so that the check sees the current ticks and order, not
            // those of the last Save.
            take_auth_rows(form.config, form.auth_rows);
            return form.config;
        },
        find_problems);
}

bool submit_settings(SettingsForm& form) {
    take_auth_rows(form.config, form.auth_rows);
    if (form.problems.check(form.config, find_problems)) return true;
    for (const SettingsProblem& problem : form.problems.shown()) {
        // A problem whose section has no page is passed over; the next one may still turn the
        // form.
        if (const auto page = settings_page_for_key(problem.key)) {
            form.page = *page;
            break;
        }
    }
    return false;
}

}  // namespace brisvane::app
