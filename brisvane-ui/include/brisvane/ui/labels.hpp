#pragma once

#include "brisvane/ui/layout.hpp"

namespace brisvane::ui {

struct LabelOptions {
    TextStyle style;
    /// One line that ends in "…", with the whole text as its tooltip. Otherwise the text wraps.
    bool elide = false;
    /// With `elide`, the line starts with "…" instead, and keeps its end.
    bool keep_end = false;
    float max_width = FILL;
    /// It can be selected with the pointer and copied with Ctrl+C.
    bool selectable = false;
};

/// Text that wraps at the width that is left.
Response label(Ui& ui, std::string_view text, const LabelOptions& options = {});

/// The title of a page.
Response heading(Ui& ui, std::string_view text);
/// The title of a group of settings, with room above it unless it comes first.
Response section(Ui& ui, std::string_view text);
Response weak_label(Ui& ui, std::string_view text);
Response warning_label(Ui& ui, std::string_view text);
Response error_label(Ui& ui, std::string_view text);
/// Selectable, since fingerprints and paths are there to be copied.
Response monospace_label(Ui& ui, std::string_view text);
Response elided_label(Ui& ui, std::string_view text, const TextStyle& style = {});
/// A file's or folder's path on one line. Where it does not fit, its start gives way, so that the name at its
/// end stays in view; the whole path is its tooltip.
Response path_label(Ui& ui, std::string_view path, const TextStyle& style = {});

void icon(Ui& ui, Icon icon, Color color = theme::WEAK_TEXT);

/// `fraction` is 0..1; `text` stands on the bar.
Response progress_bar(Ui& ui, float fraction, std::string_view text = {}, float width = FILL);
/// Shows that something is under way, and keeps the window drawing while it is in view.
void spinner(Ui& ui);

}  // namespace brisvane::ui
