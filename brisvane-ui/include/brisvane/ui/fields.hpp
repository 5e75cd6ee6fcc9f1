#pragma once

// A field shows no label itself. Its name, for screen readers and tests, is the first there is of: the
// `label` option, the label of its `form_row`, its hint, and the label drawn last.

#include <cmath>
#include <concepts>
#include <cstddef>
#include <limits>
#include <string>
#include <type_traits>

#include "brisvane/base/secret.hpp"
#include "brisvane/ui/layout.hpp"

namespace brisvane::ui {

struct TextFieldOptions {
    std::string_view label;
    /// Shown while the field is empty.
    std::string_view hint;
    /// Never more than is left.
    float width = FILL;
    /// What is typed or pasted beyond this many characters is dropped.
    std::size_t max_characters = std::numeric_limits<std::size_t>::max();
    /// More than one makes a box of wrapped lines, in which Enter starts a new line.
    int lines = 1;
    /// It takes the focus whenever no widget has it, so the first such field of a dialog starts with it.
    bool auto_focus = false;
    bool read_only = false;
    bool monospace = false;
    /// For a secret field: shows the characters instead of dots.
    bool echo = false;
    /// Of one line: while it has not the focus, a text too long for it shows its end, as a path keeps its
    /// file name in view.
    bool keep_end = false;
    /// Of one line, in a dialog: Enter in it presses the dialog's primary button, as it does in a number
    /// field. False where Enter in it does something else.
    bool enter_presses_primary = true;
    Icon icon = Icon::None;
    Id id;
};

/// Edits `text` in place; see `changed` and `submitted`. It leaves Escape, Tab, and in one line Up and Down,
/// alone.
Response text_field(Ui& ui, std::string& text, const TextFieldOptions& options = {});

/// Edits `secret` in place. It keeps no copy and no undo history, and cannot be copied from.
Response secret_field(Ui& ui, Secret& secret, const TextFieldOptions& options = {});

struct NumberOptions {
    double min = 0;
    double max = 100;
    int decimals = 0;
    /// For a number field: the change for each point that it is dragged.
    double speed = 0.25;
    std::string_view suffix;
    std::string_view label;
    /// 0: the usual width.
    float width = 0;
    /// For a slider: shows the value at its right.
    bool show_value = true;
};

/// A number that can be typed, dragged sideways, or stepped with Up and Down. An edit keeps it in range.
Response number_field(Ui& ui, double& value, const NumberOptions& options);

/// `held` is true while the handle is held, and `drag_stopped` in the frame in which it is let go, even if
/// it never moved. The arrow keys, Home and End change the value without either.
Response slider(Ui& ui, double& value, const NumberOptions& options);

namespace detail {
template <class T>
Response edit_as_double(Ui& ui, T& value, const NumberOptions& options,
                        Response (*edit)(Ui&, double&, const NumberOptions&)) {
    auto number = static_cast<double>(value);
    const Response response = edit(ui, number, options);
    if (response.changed) value = static_cast<T>(std::integral<T> ? std::round(number) : number);
    return response;
}
}  // namespace detail

/// The same two for other types of number, which must hold the whole range.
template <class T>
    requires std::is_arithmetic_v<T>
Response number_field(Ui& ui, T& value, const NumberOptions& options) {
    return detail::edit_as_double(ui, value, options, number_field);
}

template <class T>
    requires std::is_arithmetic_v<T>
Response slider(Ui& ui, T& value, const NumberOptions& options) {
    return detail::edit_as_double(ui, value, options, slider);
}

}  // namespace brisvane::ui
