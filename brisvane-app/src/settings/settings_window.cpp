/*
 * Runs one frame of the Settings dialog: it brings the remarks up to date, draws tabs, page and
 * buttons, and then acts on the button pressed. Save is tested only after drawing, and a form with
 * problems keeps the dialog open.
 */
#include "settings/settings_window.hpp"

#include <algorithm>
#include <utility>

#include "brisvane/ui/widgets.hpp"
#include "text/settings.hpp"

namespace brisvane::app {
namespace {

constexpr float DIALOG_WIDTH = 760;
// The upper limit in a tall window. A window 400 high gives a page of 240, and from a height of
// 500 on it is 300.
constexpr float PAGE_HEIGHT = 300;
/// The most of the window's height that a page takes.
constexpr float PAGE_SHARE = 0.6F;

void settings_page_list(ui::Ui& ui, SettingsPage& page) {
    // In the order of the SettingsPage enumerators, because the tab's index is cast to a page and
    // back.
    const std::string_view titles[] = {text::PAGE_GENERAL,  text::PAGE_CONNECTION, text::PAGE_FONT,
                                       text::PAGE_TERMINAL, text::PAGE_APPEARANCE, text::PAGE_LOGS};
    std::size_t current = std::to_underlying(page);
    if (page_tabs(ui, titles, current)) page = static_cast<SettingsPage>(current);
}

}  // namespace

ConfirmOutcome settings_window(ui::Ui& ui, SettingsForm& form, const SettingsServices& services) {
    // Done before drawing, so that the remarks below reflect the edits made in earlier frames.
    refresh_settings_problems(form);
    form.refusal.follow_picture(form.config.appearance.background.image);
    auto choice = ui::DialogChoice::None;
    const bool dismissed = modal(ui, "brisvane-settings", {text::SETTINGS_TITLE, DIALOG_WIDTH}, [&] {
        if (form.read_error_note) error_label(ui, *form.read_error_note);
        // Comes before the page, so a click on a tab already shows the new page in this frame.
        settings_page_list(ui, form.page);
        // All pages are equally high, so that their titles stay under the pointer.
        const float height = std::min(PAGE_HEIGHT, ui.window_rect().height() * PAGE_SHARE);
        // The scroll area has the same name on every page; the page's number in the scope tells
        // them apart.
        id_scope(ui, std::to_underlying(form.page), [&] {
            scroll_area(ui, "page", {.max_height = height, .fixed_height = true},
                        [&] { settings_page(ui, form, services); });
        });
        separator(ui);
        choice = dialog_button_row(ui, text::SAVE,
                                   {.kind = ui::ButtonKind::Primary, .enabled = !form.read_error_note}, [&] {
                                       for (const SettingsProblem& problem : form.problems.shown())
                                           error_label(ui, text::colon_joined(problem.key, problem.message));
                                       show_save_refusal(ui, form.refusal);
                                   });
    });
    // The form is submitted only when Save was pressed.
    if (choice == ui::DialogChoice::Main && !submit_settings(form)) return ConfirmOutcome::Open;
    return dialog_outcome(choice, dismissed);
}

}  // namespace brisvane::app
