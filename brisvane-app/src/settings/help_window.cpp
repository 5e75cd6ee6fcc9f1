/*
 * Draws the help dialog for the page that the variant holds, and returns true in the frame in
 * which the user closes it. help_window picks the show_page overload for the page, and each
 * overload passes its content to help_dialog, which adds the Close button and watches for
 * dismissal. The page object belongs to the caller and carries what must last between frames, such
 * as the licence's language. Embedded texts are split into lines on first use and then kept.
 */
#include "settings/help_window.hpp"

#include <algorithm>
#include <cmath>

#include "brisvane/base/bytes.hpp"
#include "brisvane/ui/widgets.hpp"
#include "embedded/components.hpp"
#include "embedded/licence_en.hpp"
#include "embedded/licence_ja.hpp"
#include "text/help.hpp"

namespace brisvane::app {
namespace {

constexpr float WIDE_DIALOG = 780;
constexpr float NARROW_DIALOG = 520;
/// A document leaves this much of the window's height to what is around it.
constexpr float DOCUMENT_SURROUND = 220;
constexpr float MIN_DOCUMENT_HEIGHT = 160;

bool help_dialog(ui::Ui& ui, const ui::ModalOptions& options, ui::Content content) {
    // Set from inside the nested callbacks, which run before modal returns.
    bool closed = false;
    const bool dismissed = modal(ui, "brisvane-help", options, [&] {
        content();
        button_row(ui, [&] { closed = primary_button(ui, text::CLOSE).clicked; });
    });
    // Closing by the button and dismissing the dialog count alike. Nothing is torn down here: the
    // caller has to stop showing the page.
    return closed || dismissed;
}

float document_height(const ui::Ui& ui) {
    // A window 600 high gives the document 380. One 300 high would leave just 80, so the minimum
    // of 160 applies.
    return std::max(MIN_DOCUMENT_HEIGHT, ui.window_rect().height() - DOCUMENT_SURROUND);
}

/// A file of any length, a line a row.
void scrolling_line_list(ui::Ui& ui, const TextLines& lines) {
    scroll_area(ui, "lines", {.max_height = document_height(ui), .framed = true}, [&] {
        // All rows share one height, which is why long lines are elided and not wrapped. Rounding
        // up keeps a row from being lower than its text.
        virtual_rows(ui, {.count = lines.size(), .height = std::ceil(line_height(ui::MONOSPACE_STYLE))},
                     [&](std::size_t index) { elided_label(ui, lines[index], ui::MONOSPACE_STYLE); });
    });
}

/// A short text whose lines wrap at the dialog's width, as Japanese lines are longer than English ones.
void wrapped_document(ui::Ui& ui, const TextLines& lines) {
    scroll_area(ui, "lines", {.max_height = document_height(ui), .framed = true}, [&] {
        // Wrapped lines differ in height, so fixed rows would not do. A label is made for every
        // line in each frame, which suits short texts only.
        for (std::size_t index = 0; index < lines.size(); ++index) {
            label(ui, lines[index], {.style = ui::MONOSPACE_STYLE, .selectable = true});
        }
    });
}

bool show_page(ui::Ui& ui, HelpPage::Shortcuts /*page*/) {
    const auto draw_cell = [&](std::size_t row, std::size_t column) {
        const text::ShortcutRow& shortcut = text::KEYBOARD_SHORTCUT_ROWS.at(row);
        // The first column holds the action and the other its keys, matching the two columns given
        // to the table below.
        if (column == 0) {
            label(ui, shortcut.action);
        } else {
            label(ui, shortcut.keys, {.style = ui::MONOSPACE_STYLE});
        }
    };
    return help_dialog(ui, {text::SHORTCUTS_TITLE, WIDE_DIALOG}, [&] {
        scroll_area(ui, "brisvane-shortcuts", [&] {
            table(ui,
                  {.columns = {{}, {.width = ui::FILL}},
                   .rows = text::KEYBOARD_SHORTCUT_ROWS.size(),
                   .striped = true},
                  draw_cell);
        });
        weak_label(ui, text::SHORTCUTS_NOTE);
    });
}

bool show_page(ui::Ui& ui, HelpPage::LicenceAgreement& page) {
    // Both languages are split when this page is first shown, so switching between them later
    // costs no further splitting.
    static const TextLines JAPANESE(chars_of(embedded::licence_ja()));
    static const TextLines ENGLISH(chars_of(embedded::licence_en()));
    return help_dialog(ui, {text::LICENSE_TITLE, WIDE_DIALOG}, [&] {
        row(ui, [&] {
            // The radios write to the page itself, which is why this overload takes it by mutable
            // reference. The document below follows the choice in the same frame.
            radio(ui, text::LICENSE_IN_JAPANESE, page.japanese, true);
            radio(ui, text::LICENSE_IN_ENGLISH, page.japanese, false);
        });
        wrapped_document(ui, page.japanese ? JAPANESE : ENGLISH);
    });
}

bool show_page(ui::Ui& ui, const HelpPage::Notices& page) {
    static const TextLines COMPONENTS(chars_of(embedded::components()));
    return help_dialog(ui, {text::NOTICES_TITLE, WIDE_DIALOG}, [&] {
        // The file is either a loaded text or the error that prevented it. With an error, the
        // message and an introduction stand in for the path, and the embedded component list for
        // the file's lines.
        if (page.file) {
            path_label(ui, display_path(page.file->path), ui::WEAK_STYLE);
        } else {
            label(ui, page.file.error());
            space(ui, 4);
            label(ui, text::NOTICES_INTRODUCTION);
        }
        // Has to test the same condition as the heading above, so that a path is never shown over
        // the embedded list.
        scrolling_line_list(ui, page.file ? page.file->lines : COMPONENTS);
    });
}

bool show_page(ui::Ui& ui, HelpPage::About /*page*/) {
    return help_dialog(ui, {text::ABOUT_TITLE, NARROW_DIALOG}, [&] {
        label(ui, text::about_title(BRISVANE_VERSION), {.style = ui::STRONG_STYLE});
        label(ui, text::ABOUT_DESCRIPTION);
        space(ui, 4);
        label(ui, text::ABOUT_OWNERSHIP);
        label(ui, text::ABOUT_LICENSE);
    });
}

}  // namespace

bool help_window(ui::Ui& ui, HelpPage& page) {
    // Visiting by reference lets the licence page store its language in the caller's page. A page
    // type added to the variant does not compile until it has a show_page overload.
    return std::visit([&](auto& shown) { return show_page(ui, shown); }, page.value);
}

}  // namespace brisvane::app
