#pragma once

// What lies over a window's content. Each is shown for as long as it is drawn in every frame.

#include <optional>

#include "brisvane/ui/buttons.hpp"

namespace brisvane::ui {

struct ModalOptions {
    /// The heading, and the dialog's name.
    std::string_view title;
    /// Of the content; less in a window that is too narrow.
    float width = 480;
};

/// A dialog in the middle of the window, which blocks all that is behind it, earlier dialogs included.
/// True when the user dismissed it, by Escape or by a click beside it.
[[nodiscard]] bool modal(Ui& ui, std::string_view name, const ModalOptions& options, Content content);

/// The last row of a dialog: its buttons, in order, at the right.
void button_row(Ui& ui, Content content);
/// With `remarks` at the left of the buttons: the warnings and errors that come and go while the dialog is
/// open. They stand where they push nothing: the first line beside the buttons, the next in room that the
/// row keeps below them and in the room below the dialog; longer ones stand whole in a box over what is
/// above the buttons, and scroll only once the window is too short for them.
void button_row(Ui& ui, Content remarks, Content content);

enum class DialogChoice : std::uint8_t { None, Main, Cancel };

/// A `button_row` with the two usual buttons.
DialogChoice dialog_buttons(Ui& ui, std::string_view main, std::string_view cancel,
                            const ButtonOptions& main_options = {.kind = ButtonKind::Primary});
DialogChoice dialog_buttons(Ui& ui, std::string_view main, std::string_view cancel,
                            const ButtonOptions& main_options, Content remarks);

struct FloatingOptions {
    /// What it is aligned in. By default the window.
    std::optional<Rect> within;
    Align horizontal = Align::Center;
    Align vertical = Align::Center;
    /// Its distance from the edges of `within`.
    float margin = 12;
    /// With the frame. 0: as wide as its content.
    float width = 0;
    /// Without a frame there is no fill and no padding: for a column of `card`s.
    bool framed = true;
    /// False lets the pointer through to what is behind.
    bool interactive = true;
    /// Of the frame and all in it.
    float opacity = 1;
};

/// A box over the content that blocks nothing else: a notice, a control bar. It takes no room in the
/// current container, and is disabled with it.
Rect floating(Ui& ui, std::string_view name, const FloatingOptions& options, Content content);

/// Between a `text_box`'s frame and its text.
inline constexpr float TEXT_BOX_PADDING = 10;
/// Text that stands whole in a framed box over what is in `over`, as wide as it and from its top or its
/// bottom (`vertical`), and scrolls only once `over` is too short for it. It moves nothing.
Rect text_box(Ui& ui, std::string_view name, Rect over, Align vertical, Content content);

/// Shows `text`, unless it is empty, once the pointer has rested on the widget.
void tooltip(Ui& ui, const Response& widget, std::string_view text);

}  // namespace brisvane::ui
