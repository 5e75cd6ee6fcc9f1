#pragma once

#include <cstdint>
#include <optional>

#include "shell/ids.hpp"

namespace brisvane::app {

/// What the user can ask of a window: through its menus, its marks, its tab strip or a shortcut.
enum class MenuAction : std::uint8_t {
    NewTab,
    NewWindow,
    StartLog,
    StopLog,
    StartRecording,
    StopRecording,
    PlayRecording,
    Export,
    Import,
    Settings,
    CloseTab,
    CloseWindow,
    Exit,

    Copy,
    Paste,
    SelectAll,

    ConnectionDetails,
    SendBreak,
    PortForwards,
    RemoteFiles,
    ToggleTransfers,
    RevealTransfers,
    DuplicateTab,
    Reconnect,
    Disconnect,

    KnownHosts,
    GenerateKeyPair,

    NextTab,
    PreviousTab,
    MoveTabLeft,
    MoveTabRight,
    MoveTabToNewWindow,
    MoveTabToWindow,
    RenameTab,
    SelectTab,
    SelectWindow,

    KeyboardShortcuts,
    LicenseAgreement,
    ThirdPartyNotices,
    About,
};

struct WindowCommand {
    MenuAction action = MenuAction::NewTab;
    /// Absent for the active tab.
    std::optional<TabId> tab = {};
    /// For `MoveTabToWindow` and `SelectWindow`.
    WindowId window = 0;

    bool operator==(const WindowCommand&) const = default;
};

}  // namespace brisvane::app
