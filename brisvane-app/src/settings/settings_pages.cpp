/*
 * Draws the page that the form is on, with widgets bound directly to the working copy of the
 * settings, so an edit takes effect in the form at once and nothing here saves it. The exception
 * is the order of authentication methods, which is edited as rows and reaches the config when the
 * form is checked. Optional values stand for a default while they are empty. Number fields take
 * their limits from the bounds in the config library.
 */
#include "settings/settings_pages.hpp"

#include <algorithm>
#include <utility>

#include "brisvane/platform/environment.hpp"
#include "brisvane/ui/widgets.hpp"
#include "settings/number_options.hpp"
#include "settings/ordered_list.hpp"
#include "shell/pickers.hpp"
#include "text/pickers.hpp"
#include "text/settings.hpp"

namespace brisvane::app {
namespace {

using config::AppConfig;

constexpr float COMBO_WIDTH = 320;
constexpr float LANGUAGE_WIDTH = 380;
constexpr float FILE_NAME_WIDTH = 360;
constexpr float ORDERED_LIST_WIDTH = 520;
constexpr float PREVIEW_WIDTH = 240;

void language_combo(ui::Ui& ui, config::Language& language, bool system_is_japanese) {
    using enum config::Language;
    const auto name_of = [&](config::Language choice) -> std::string {
        // Auto falls through to a label that also names the language it comes to on this system,
        // so the user sees the effect before choosing it.
        if (choice != Auto) return choice == Ja ? text::LANGUAGE_JAPANESE : text::LANGUAGE_ENGLISH;
        return text::automatic_language_label(system_is_japanese ? text::LANGUAGE_JAPANESE
                                                                 : text::LANGUAGE_ENGLISH);
    };
    id_scope(ui, "brisvane-settings-language", [&] {
        // The closed combo shows the name of the current choice through the same function as the
        // items, so the two cannot differ.
        combo(ui, name_of(language), {.label = text::LANGUAGE, .width = LANGUAGE_WIDTH}, [&] {
            for (const config::Language choice : {Auto, EnUs, Ja}) {
                if (menu_item(ui, name_of(choice), {.checked = choice == language})) language = choice;
            }
        });
    });
}

void general_page(ui::Ui& ui, AppConfig& settings, const SettingsServices& services) {
    section(ui, text::LANGUAGE);
    language_combo(ui, settings.language, services.system_language_is_japanese);

    section(ui, text::KEYBOARD);
    label(ui, text::MENU_KEYS);
    // Both radio buttons share one setting, each with the value it stands for.
    radio(ui, text::MENU_KEYS_ALT_THEN_LETTER, settings.keyboard.menu_keys, config::MenuKeys::AltThenLetter);
    radio(ui, text::MENU_KEYS_ALT_LETTER, settings.keyboard.menu_keys, config::MenuKeys::AltLetter);
    weak_label(ui, text::MENU_KEYS_MACOS_NOTE);
    checkbox(ui, text::F10_OPENS_MENU, settings.keyboard.f10_opens_menu);

    section(ui, text::TRANSFER_NOTICES);
    row(ui, [&] {
        label(ui, text::TRANSFER_NOTICE_TIME);
        // The limits come from the config's bounds, and `within` keeps the suffix given here while
        // it sets min and max.
        number_field(ui, settings.notifications.transfer_notice_seconds,
                     within(config::TRANSFER_NOTICE_SECONDS_BOUNDS, {.suffix = text::SECONDS_SUFFIX}));
    });
    weak_label(ui, text::TRANSFER_NOTICE_TIME_NOTE);
    checkbox(ui, text::OS_NOTIFICATIONS, settings.notifications.os_notifications);
    if (platform::is_windows()) weak_label(ui, text::OS_NOTIFICATIONS_NOTE);

    section(ui, text::STARTUP);
    checkbox(ui, text::RESTORE_WORKSPACE, settings.startup.restore_workspace);
    weak_label(ui, text::RESTORE_WORKSPACE_NOTE);
}

std::string_view auth_method_name(config::AuthMethod method) {
    // There is no default case: a new method needs its own name here, as a value that matches no
    // case would reach std::unreachable, which is undefined behaviour.
    switch (method) {
        case config::AuthMethod::Agent: return text::AUTH_AGENT;
        case config::AuthMethod::PublicKey: return text::AUTH_KEY_FILES;
        case config::AuthMethod::KeyboardInteractive: return text::AUTH_KEYBOARD_INTERACTIVE;
        case config::AuthMethod::Password: return text::AUTH_PASSWORD;
    }
    std::unreachable();
}

void connection_page(ui::Ui& ui, std::vector<AuthRow>& rows) {
    section(ui, text::AUTH_ORDER);
    weak_label(ui, text::AUTH_ORDER_NOTE);
    // Works on the form's rows rather than on the config, so an unticked method keeps its place in
    // the list while the dialog is open. The method itself is the row's key, which lets the
    // checkbox follow its row when that moves up or down.
    ordered_list(
        ui, rows, {.width = ORDERED_LIST_WIDTH},
        [](const AuthRow& row) { return static_cast<std::uint64_t>(row.method); },
        [&](AuthRow& row) { checkbox(ui, auth_method_name(row.method), row.ticked); });
}

void family_combo(ui::Ui& ui, std::optional<std::string>& family, std::span<const std::string> installed) {
    id_scope(ui, "brisvane-font-family", [&] {
        // An empty family means the platform's default font. A stored family that is not installed
        // still shows as the combo's text, though no item in the menu is checked.
        combo(ui, family.value_or(text::FONT_PLATFORM_DEFAULT.str()), {.width = COMBO_WIDTH}, [&] {
            if (menu_item(ui, text::FONT_PLATFORM_DEFAULT, {.checked = !family})) family.reset();
            for (const std::string& name : installed) {
                // An empty optional equals no string, so with the default chosen none of the
                // installed names is checked.
                if (menu_item(ui, name, {.checked = family == name})) family = name;
            }
        });
    });
}

void font_page(ui::Ui& ui, config::FontConfig& font, const platform::FontFamilyLists& installed) {
    id_scope(ui, "brisvane-settings-font", [&] {
        form(ui, [&] {
            // The main family is picked from the monospace families only, while the fallback list
            // below offers every installed one.
            form_row(ui, text::FONT_FAMILY, [&] { family_combo(ui, font.family, installed.monospace); });
            form_row(ui, text::FONT_SIZE, [&] {
                number_field(ui, font.size, within(config::FONT_SIZE_BOUNDS, {.decimals = 1, .speed = 0.5}));
            });
        });
    });

    section(ui, text::FALLBACK_FONTS);
    ordered_list(
        ui, font.fallback, {.width = ORDERED_LIST_WIDTH, .removable = true},
        [](const std::string& name) -> std::string_view { return name; },
        [&](const std::string& name) { elided_label(ui, name); });
    id_scope(ui, "brisvane-font-fallback", [&] {
        combo(ui, text::ADD_FALLBACK_FONT, {.label = text::ADD_FALLBACK_FONT, .width = COMBO_WIDTH}, [&] {
            for (const std::string& name : installed.all) {
                // The count comes first, so a name already in the list gets no menu item at all.
                // Adding to `font.fallback` inside this loop is fine for the iteration, which runs
                // over the installed names.
                if (std::ranges::count(font.fallback, name) == 0 && menu_item(ui, name))
                    font.fallback.push_back(name);
            }
        });
    });
}

void scheme_combo(ui::Ui& ui, config::ColorConfig& colors) {
    // Used for the built-in schemes and then for the user's own. The config keeps the chosen
    // scheme by name, so picking an item only assigns a string and leaves both lists as they are.
    const auto offer = [&](std::span<const config::ColorScheme> schemes) {
        for (const config::ColorScheme& scheme : schemes) {
            if (menu_item(ui, scheme.name, {.checked = scheme.name == colors.scheme}))
                colors.scheme = scheme.name;
        }
    };
    id_scope(ui, "brisvane-color-scheme", [&] {
        combo(ui, std::string(colors.scheme), {}, [&] {
            offer(config::builtin_color_schemes());
            offer(colors.schemes);
        });
    });
}

void terminal_page(ui::Ui& ui, config::TerminalConfig& terminal, config::ColorConfig& colors) {
    id_scope(ui, "brisvane-settings-terminal", [&] {
        form(ui, [&] {
            form_row(ui, text::COLUMNS,
                     [&] { number_field(ui, terminal.columns, within(config::COLUMNS_BOUNDS)); });
            form_row(ui, text::ROWS, [&] { number_field(ui, terminal.rows, within(config::ROWS_BOUNDS)); });
            form_row(ui, text::SCROLLBACK_LINES, [&] {
                // Shares the pattern of the fields above, but passes its own speed, which `within`
                // leaves untouched.
                number_field(ui, terminal.scrollback_lines,
                             within(config::SCROLLBACK_LINES_BOUNDS, {.speed = 100}));
            });
            form_row(ui, text::COLOR_SCHEME, [&] { scheme_combo(ui, colors); });
        });
    });
    weak_label(ui, text::TERMINAL_SIZE_NOTE);
    // Since the scheme is kept by name, the settings can name one that is not defined. The lookup
    // comes after the combo, so it tests the name as the combo has left it.
    if (!config::find_color_scheme(colors, colors.scheme))
        warning_label(ui, text::unknown_colour_scheme_text(colors.scheme));
}

void appearance_page(ui::Ui& ui, config::AppearanceConfig& appearance, const BackgroundServices& services) {
    checkbox(ui, text::TRANSPARENT_WINDOWS, appearance.transparent_windows);
    // Compares the wish with what is in force now. If they differ, in either direction, the
    // restart note shows; if both are on, the driver note; if both are off, neither.
    if (appearance.transparent_windows != services.transparency_in_force) {
        warning_label(ui, text::TRANSPARENCY_RESTART_NOTE);
    } else if (services.transparency_in_force) {
        weak_label(ui, text::TRANSPARENCY_DRIVER_NOTE);
    }
    // `services` arrives as the base part of SettingsServices, which holds all that this page
    // needs.
    background_section(ui, appearance.background, services, PREVIEW_WIDTH);
}

// What differs between the two kinds of file: the function that asks for a folder, and the
// tooltips of the two buttons. The tooltips may be left out, as the session logs do.
struct DirectoryChooser {
    std::optional<Path> (*pick)(FileDialogs&, const std::optional<Path>& start);
    std::string_view choose_tooltip = {};
    std::string_view default_tooltip = {};
};

/// Where the files of one kind go, and what they are called.
void file_rows(ui::Ui& ui, std::optional<Path>& directory, std::string& file_name, FileDialogs& dialogs,
               const DirectoryChooser& chooser) {
    const auto path = [&] {
        // An empty directory means the default one, and the row then shows a note in place of a
        // path.
        if (directory) {
            path_label(ui, display_path(*directory), ui::MONOSPACE_STYLE);
        } else {
            weak_label(ui, text::LOG_DIRECTORY_DEFAULT);
        }
    };
    const auto buttons = [&] {
        if (button(ui, text::CHOOSE, {.tooltip = chooser.choose_tooltip})) {
            // The current folder is handed over as the start. If the picker returns nothing, the
            // directory stays as it was.
            if (auto chosen = chooser.pick(dialogs, directory)) directory = std::move(chosen);
        }
        // Enabled only while a folder is set, as there is nothing to reset otherwise.
        if (button(ui, text::USE_DEFAULT,
                   {.enabled = directory.has_value(), .tooltip = chooser.default_tooltip}))
            directory.reset();
    };
    form_row(ui, text::LOG_DIRECTORY, [&] { split_row(ui, path, buttons); });
    form_row(ui, text::LOG_FILE_NAME, [&] { text_field(ui, file_name, {.width = FILE_NAME_WIDTH}); });
    form_row(ui, "", [&] { weak_label(ui, text::LOG_PLACEHOLDERS); });
}

void logs_page(ui::Ui& ui, config::LoggingConfig& logging, config::RecordingConfig& recording,
               FileDialogs& dialogs) {
    // Logs and recordings stand in one form, each with its own section and its own directory and
    // file name, drawn by the same `file_rows`.
    form(ui, [&] {
        section(ui, text::SESSION_LOGS);
        file_rows(ui, logging.directory, logging.file_name, dialogs, {choose_log_directory});
        form_row(ui, text::LOG_FORMAT, [&] {
            radio(ui, text::LOG_FORMAT_TEXT, logging.format, config::LogFormat::Text);
            radio(ui, text::LOG_FORMAT_RAW, logging.format, config::LogFormat::Raw);
        });
        // Timestamps apply to the text format alone. For raw logs the row stays visible but
        // disabled, and the setting keeps its value for a return to text.
        enabled_if(ui, logging.format == config::LogFormat::Text, [&] {
            form_row(ui, "", [&] { checkbox(ui, text::LOG_TIMESTAMPS, logging.timestamps); });
        });

        section(ui, text::RECORDINGS);
        file_rows(ui, recording.directory, recording.file_name, dialogs,
                  {choose_recording_directory, text::PICK_RECORDING_DIRECTORY, text::LOG_DIRECTORY_DEFAULT});
    });
}

}  // namespace

void settings_page(ui::Ui& ui, SettingsForm& form, const SettingsServices& services) {
    AppConfig& settings = form.config;
    // Every page has a case and no default is given, so a new page must be added here as well as
    // to the tab titles of the window.
    switch (form.page) {
        case SettingsPage::General: return general_page(ui, settings, services);
        // The only page that gets the rows instead of a part of the config.
        case SettingsPage::Connection: return connection_page(ui, form.auth_rows);
        case SettingsPage::Font: return font_page(ui, settings.font, services.font_families);
        case SettingsPage::Terminal: return terminal_page(ui, settings.terminal, settings.colors);
        case SettingsPage::Appearance: return appearance_page(ui, settings.appearance, services);
        case SettingsPage::Logs:
            return logs_page(ui, settings.logging, settings.recording, services.file_dialogs);
    }
}

}  // namespace brisvane::app
