#pragma once

// What a window that draws its own widgets tells screen readers. Everything happens on the window's thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brisvane::platform {

// clang-format off
enum class WidgetRole : std::uint8_t {
    Label, Heading, Button, Checkbox, Radio, Combo, Slider, NumberField, TextField, SecretField, ProgressBar,
    Tab, ListItem, TreeItem, MenuTitle, MenuItem, Dialog, Tooltip, Terminal, Image, Other,
};
// clang-format on

/// In pixels, from the top left corner of the window's inside.
struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct AccessibleWidget {
    /// The same from frame to frame.
    std::uint64_t id = 0;
    WidgetRole role = WidgetRole::Other;
    std::string name;
    std::string value;
    std::string description;
    PixelBox box;
    bool in_view = true;
    bool enabled = true;
    bool focusable = false;
    /// The highlight of a menu counts, and comes before the widget that keeps the focus meanwhile.
    bool focused = false;
    /// Ticked or chosen.
    bool selected = false;
    std::optional<bool> expanded;
};

class AccessibleWindow {
public:
    virtual ~AccessibleWindow() = default;

    /// In drawing order. Those that follow a dialog are its content.
    [[nodiscard]] virtual std::vector<AccessibleWidget> accessible_widgets() const = 0;
    virtual void activate(std::uint64_t widget) = 0;
    virtual void focus(std::uint64_t widget) = 0;
};

/// Serves screen readers for as long as it lives, which must be no longer than its window.
class ScreenReaderBridge {
public:
    virtual ~ScreenReaderBridge() = default;

    /// Call it after each frame. It costs nothing until a screen reader has asked about the window.
    virtual void update() = 0;
};

/// `IAccessible` for the HWND `native_window`. Null without one, and on other systems.
std::unique_ptr<ScreenReaderBridge> open_screen_reader_bridge(void* native_window, AccessibleWindow& window);

}  // namespace brisvane::platform
