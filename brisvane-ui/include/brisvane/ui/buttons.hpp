#pragma once

#include <initializer_list>
#include <optional>
#include <type_traits>

#include "brisvane/ui/layout.hpp"

namespace brisvane::ui {

enum class ButtonKind : std::uint8_t {
    Normal,
    /// What the user most likely wants: one to a dialog.
    Primary,
    /// It destroys something.
    Danger,
    /// Plain text until the pointer is over it.
    Flat,
};

struct ButtonOptions {
    ButtonKind kind = ButtonKind::Normal;
    bool enabled = true;
    /// Neither the keyboard nor a screen reader can press it, so that typing ahead accepts nothing.
    bool pointer_only = false;
    /// Lower and narrower, for rows of a list and for bars.
    bool compact = false;
    Icon icon = Icon::None;
    std::optional<Color> text_color;
    std::string_view tooltip;
    float min_width = 0;
    Id id;
};

Response button(Ui& ui, std::string_view label, const ButtonOptions& options = {});
Response primary_button(Ui& ui, std::string_view label, bool enabled = true);
/// A small flat button that shows only a mark; `label` is its tooltip and its name.
Response icon_button(Ui& ui, Icon icon, std::string_view label, bool enabled = true);
/// Its width and height.
inline constexpr float ICON_BUTTON_SIZE = 24;

Response checkbox(Ui& ui, std::string_view label, bool& value);

/// Only reports the click.
Response radio_button(Ui& ui, std::string_view label, bool selected);

/// Sets `value` to `choice` when it is clicked.
template <class T>
Response radio(Ui& ui, std::string_view label, T& value, const std::type_identity_t<T>& choice) {
    Response response = radio_button(ui, label, value == choice);
    response.changed = response.clicked && value != choice;
    if (response.changed) value = choice;
    return response;
}

/// A rounded filter button, which can also be dragged.
Response chip(Ui& ui, std::string_view label, bool selected);

/// The underlined titles of a dialog's pages. True when the user chose another.
bool page_tabs(Ui& ui, std::span<const std::string_view> titles, std::size_t& current);

struct TabOptions {
    bool selected = false;
    /// The title is faint.
    bool weak = false;
    /// The tab is filled with the warning colour.
    bool warning = false;
    /// The tooltip and name of the close mark.
    std::string_view close_label;
    /// A longer title ends in "…".
    float max_width = FILL;
    /// Give one, since titles change.
    Id id;
};

struct TabResponse {
    Response tab;
    Response close;
};

inline constexpr float TAB_HEIGHT = 32;
/// Narrower, a tab would show too little of its title to be told from the others.
inline constexpr float MIN_TAB_WIDTH = 96;

/// The width of a tab that shows all of `title`, or one a little wider than `most` when that is less.
float tab_width(Ui& ui, std::string_view title, float most = FILL);

/// A tab of a window's tab strip, with a close mark. It can be dragged.
TabResponse tab(Ui& ui, std::string_view title, const TabOptions& options);

}  // namespace brisvane::ui
