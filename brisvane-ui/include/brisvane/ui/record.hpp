#pragma once

#include <optional>
#include <string>

#include "brisvane/platform/screen_reader.hpp"
#include "brisvane/ui/geometry.hpp"
#include "brisvane/ui/id.hpp"

namespace brisvane::ui {

using Role = platform::WidgetRole;

/// What one widget was in a window's last frame. Screen readers and tests see the window through these.
struct WidgetRecord {
    Id id;
    Role role = Role::Other;
    std::string label;
    /// The content of a field, list or slider. Always empty for a secret field.
    std::string value;
    /// Its tooltip.
    std::string description;
    /// In the window's points, whether it is scrolled into view or not.
    Rect rect;
    /// The part of `rect` that is in view, which may be empty.
    Rect visible;
    bool enabled = true;
    bool focusable = false;
    bool focused = false;
    /// Ticked, chosen or highlighted.
    bool selected = false;
    std::optional<bool> expanded;
    /// It lies behind a modal dialog.
    bool blocked = false;

    bool operator==(const WidgetRecord&) const = default;
};

}  // namespace brisvane::ui
