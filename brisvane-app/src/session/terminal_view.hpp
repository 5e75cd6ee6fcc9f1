#pragma once

#include <optional>
#include <vector>

#include "brisvane/session/shared.hpp"
#include "brisvane/ui/ui.hpp"
#include "session/terminal_fonts.hpp"
#include "session/terminal_keyboard.hpp"
#include "session/terminal_painter.hpp"
#include "session/terminal_pointer.hpp"

namespace brisvane::app {

enum class TerminalUse : std::uint8_t {
    /// The view takes the keyboard when no widget has it, shows its size after a change, and pastes on a
    /// right click.
    Session,
    /// It does none of these.
    Playback,
};

/// The widget that shows a terminal and takes its input. It scrolls and selects by itself, and hands all
/// else to its owner.
class TerminalView {
public:
    explicit TerminalView(TerminalUse use = TerminalUse::Session) : use_(use) {}

    /// Fills `ui.available()`. The first frame always yields a `Resize`; a disabled view yields nothing else
    /// but the end of what was under way. While it has the focus it takes every key that is left, so take
    /// shortcuts from the input before calling this.
    std::vector<TerminalViewEvent> show(ui::Ui& ui, session::SessionShared& shared,
                                        const TerminalFonts& fonts, const TerminalBackdrop& backdrop = {});
    /// While its owner shows something in the middle of the view, the size label stands at the bottom.
    void set_middle_taken(bool taken) { middle_taken_ = taken; }

private:
    void follow_size(ui::Ui& ui, ui::Rect view, CellMetrics cell, TerminalActions& actions);
    /// True if the view has the keyboard.
    bool take_input(ui::Ui& ui, const ui::Response& widget, const PointerScene& scene,
                    TerminalActions& actions);
    void show_size_label(ui::Ui& ui, ui::Rect view);

    TerminalUse use_;
    TerminalKeyboard keyboard_;
    TerminalPointer pointer_;
    std::optional<session::command::Resize> last_size_;
    ui::Clock::time_point size_label_until_;
    bool middle_taken_ = false;
    /// Kept for its memory.
    term::ScreenCopy screen_;
    InlineTextureCache textures_;
};

/// Selects the screen and all of its history.
void select_all_text(session::SessionShared& shared);

/// Puts the selected text, if there is any, on the clipboard.
void copy_terminal_selection(ui::Desktop& desktop, session::SessionShared& shared);

}  // namespace brisvane::app
