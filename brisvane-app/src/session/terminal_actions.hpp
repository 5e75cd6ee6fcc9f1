#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "brisvane/session/command.hpp"
#include "brisvane/term/terminal.hpp"
#include "brisvane/ui/input.hpp"
#include "session/terminal_geometry.hpp"

namespace brisvane::app {

/// What a terminal view has for its session. Each is a session command as it stands.
using TerminalViewEvent =
    std::variant<session::command::Input, session::command::Paste, session::command::Resize>;

struct StartSelection {
    term::SelectionKind kind = term::SelectionKind::Plain;
    CellHalf at;
};
struct ExtendSelection {
    CellHalf to;
};
struct ClearSelection {};
struct CopySelection {};

/// What the user does to a terminal without the remote side knowing.
using ViewOp =
    std::variant<term::ScrollRequest, StartSelection, ExtendSelection, ClearSelection, CopySelection>;

/// What the input of one frame asks for, in order. Working it out needs neither a window nor the lock.
struct TerminalActions {
    std::vector<TerminalViewEvent> events;
    std::vector<ViewOp> operations;
    bool paste_clipboard = false;

    /// Sends a report, if there is one, and leaves the view where it is.
    void report(std::optional<Bytes> bytes);
    /// These two bring the view back to the live screen, unless there is nothing to send.
    void type(std::optional<Bytes> bytes);
    void paste(std::string text);
};

/// Carries the operations out. Gives the text of the last copy among them, if anything was selected then.
std::optional<std::string> apply_operations(term::Terminal& terminal, std::span<const ViewOp> operations);

inline term::KeyModifiers key_modifiers(ui::Modifiers held) {
    return {.shift = held.shift, .ctrl = held.ctrl, .alt = held.alt};
}

}  // namespace brisvane::app
