#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "brisvane/base/path.hpp"
#include "brisvane/base/secret.hpp"
#include "brisvane/ui/function_ref.hpp"
#include "brisvane/ui/geometry.hpp"

namespace brisvane::ui {

// clang-format off
/// A key, named after what the user's layout puts on it. On a layout without Latin letters, the letter
/// keys have their US names. `A` to `Z` and `F1` to `F24` are consecutive.
enum class Key : std::uint8_t {
    /// Digits, punctuation and all the rest: see `KeyEvent::character`.
    Other,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, F13, F14, F15, F16, F17, F18, F19, F20, F21, F22, F23, F24,
    Enter, Tab, Backspace, Escape, Space, Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete,
    Copy, Cut, Paste, ContextMenu,
    Shift, Ctrl, Alt, Meta,
};
// clang-format on

/// AltGr is neither Ctrl nor Alt.
struct Modifiers {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    bool meta = false;

    bool operator==(const Modifiers&) const = default;
};

inline constexpr Modifiers PLAIN{};
inline constexpr Modifiers CTRL{.ctrl = true};
inline constexpr Modifiers SHIFT{.shift = true};
inline constexpr Modifiers ALT{.alt = true};
inline constexpr Modifiers CTRL_SHIFT{.ctrl = true, .shift = true};

/// A key went down, repeated or came up. What it types comes with it, and in no other event.
struct KeyEvent {
    Key key = Key::Other;
    Modifiers modifiers;
    bool pressed = true;
    bool repeat = false;
    /// What the press types, AltGr and an earlier dead key applied. Empty for a dead key, for keys such
    /// as Enter, and while Ctrl or Alt is held.
    std::string text;
    /// The key's character in the layout with Shift applied, or 0: the x of Ctrl+x and Alt+x.
    char32_t character = 0;
};

/// Text that no single key typed: above all what an input method commits. It ends a composition.
struct TextEvent {
    std::string text;
};

/// The input method's text so far, to be shown at the caret; empty when it is given up.
struct CompositionEvent {
    std::string text;
};

enum class PointerButton : std::uint8_t { Primary, Secondary, Middle };

/// While a button is held, this also arrives from outside the window.
struct PointerMoveEvent {
    Point position;
};

struct PointerLeaveEvent {};

struct PointerButtonEvent {
    Point position;
    PointerButton button = PointerButton::Primary;
    bool pressed = true;
    Modifiers modifiers;
    /// 2 for the second press and release of a double click, and so on.
    int clicks = 1;
};

/// In notches, which a touchpad gives in fractions. Positive is away from the user, and to the right.
struct WheelEvent {
    Point notches;
    Modifiers modifiers;
};

/// The window gained or lost the system's keyboard focus.
struct FocusEvent {
    bool focused = false;
};

/// Files from another program came over the window, or left it.
struct FileHoverEvent {
    bool hovering = false;
};

/// `modifiers` are those held at the drop, although another program has the keyboard.
struct FileDropEvent {
    std::vector<Path> paths;
    Modifiers modifiers;
};

/// The user wants the window closed. It stays open unless `Window::close` is called. The oldest window
/// also gets this for Ctrl+C at the console that the program was started from.
struct CloseEvent {};

/// The system ends the program: a logout, a shutdown, the console closed, or a signal to end. The oldest
/// window gets this; the program has a few seconds to keep what it must and end, and asks nothing.
struct EndEvent {};

using Event = std::variant<KeyEvent, TextEvent, CompositionEvent, PointerMoveEvent, PointerLeaveEvent,
                           PointerButtonEvent, WheelEvent, FocusEvent, FileHoverEvent, FileDropEvent,
                           CloseEvent, EndEvent>;

/// Keystrokes may spell a password, so their memory is wiped.
using Events = std::vector<Event, WipingAllocator<Event>>;

inline constexpr std::chrono::milliseconds DOUBLE_CLICK_TIME{400};

/// The input of one frame of one window.
///
/// A frame holds at most one key press, text, button change or drop, and a frame without input follows
/// it, so whatever a key does (moving the focus, opening a dialog) is in place before the next arrives.
/// Whoever takes an event first hides it from everything drawn later. While a menu or a drop-down list
/// is open, it alone gets the keyboard.
class Input {
public:
    /// The events that nobody has taken yet, in order.
    [[nodiscard]] std::span<const Event> events() const { return events_; }
    /// Offers each event in order, and removes those for which `wanted` returns true.
    void take_if(FunctionRef<bool(const Event&)> wanted);
    /// Takes a press or repeat of `key` with exactly these modifiers.
    bool take_key(Key key, Modifiers modifiers = PLAIN);
    /// Takes the first event of a kind: `input.take<FileDropEvent>()`.
    template <class Kind>
    std::optional<Kind> take() {
        std::optional<Kind> taken;
        take_if([&](const Event& event) {
            if (taken || !std::holds_alternative<Kind>(event)) return false;
            taken = std::get<Kind>(event);
            return true;
        });
        return taken;
    }

    // The state after this frame's events, whether or not they were taken.

    [[nodiscard]] Modifiers modifiers() const { return modifiers_; }
    /// Nothing while the pointer is outside the window with no button held.
    [[nodiscard]] std::optional<Point> pointer() const { return pointer_; }
    [[nodiscard]] bool is_down(PointerButton button) const {
        return down_.at(static_cast<std::size_t>(button));
    }
    [[nodiscard]] bool any_button_down() const { return down_ != decltype(down_){}; }
    [[nodiscard]] bool window_focused() const { return window_focused_; }
    [[nodiscard]] bool files_hovering() const { return files_hovering_; }
    /// Whether the user did anything in this frame.
    [[nodiscard]] bool had_activity() const { return had_activity_; }

    /// Starts the next frame, with these events.
    void advance(Events events);

private:
    Events events_;
    Modifiers modifiers_;
    std::optional<Point> pointer_;
    std::array<bool, 3> down_{};
    bool window_focused_ = false;
    bool files_hovering_ = false;
    bool had_activity_ = false;
};

enum class PointerShape : std::uint8_t {
    Arrow,
    Text,
    Hand,
    Move,
    Grab,
    Copy,
    ResizeSideways,
    ResizeDiagonal
};

}  // namespace brisvane::ui
