#pragma once

#include <any>
#include <optional>
#include <string_view>

#include "brisvane/ui/function_ref.hpp"
#include "brisvane/ui/id.hpp"
#include "brisvane/ui/input.hpp"
#include "brisvane/ui/painter.hpp"
#include "brisvane/ui/record.hpp"
#include "brisvane/ui/window.hpp"

namespace brisvane::ui {

namespace detail {
struct Context;
}

/// What the user did with a widget in this frame. A disabled widget reports only where the pointer is.
struct Response {
    Id id;
    Rect rect;
    bool enabled = true;
    /// The pointer is over it with no dialog or menu in between, even while something is dragged.
    bool contains_pointer = false;
    /// ...and a press would go to this widget.
    bool hovered = false;
    /// The primary button went down on it and is still down.
    bool held = false;
    /// By the primary button, by Enter or Space while it has the focus, or by a screen reader.
    bool clicked = false;
    bool clicked_by_pointer = false;
    /// The second click of a double click, which is also `clicked`.
    bool double_clicked = false;
    bool secondary_clicked = false;
    bool middle_clicked = false;
    bool drag_started = false;
    bool dragged = false;
    bool drag_stopped = false;
    /// Where the button went down, and how far the drag has come since the previous frame.
    Point press_origin;
    Point drag_delta;
    bool focused = false;
    /// The user changed its value.
    bool changed = false;
    /// Enter was pressed in a text field.
    bool submitted = false;

    /// `if (button(ui, "Save"))`, `if (checkbox(ui, "Log", log))`.
    explicit operator bool() const { return clicked || changed; }
};

struct Sense {
    bool click = false;
    bool drag = false;
    /// Tab reaches it. A click does not focus it, unless it calls `Ui::focus` itself.
    bool focus = false;
    /// While it has the focus it reads the keys itself, and Enter and Space do not click it.
    bool keys = false;
};

inline constexpr Sense CLICKABLE{.click = true, .focus = true};
inline constexpr Sense DRAGGABLE{.click = true, .drag = true, .focus = true};

/// What a custom widget tells about itself.
struct WidgetInfo {
    Role role = Role::Other;
    std::string_view label;
    /// By default it only notices the pointer.
    Sense sense;
    std::string_view value;
    bool selected = false;
    std::optional<bool> expanded;
    /// By default derived from the label.
    Id id;
};

/// One window during one frame. Screens are functions that take it and call widgets, which are drawn one
/// below the other unless a container of layout.hpp says otherwise.
class Ui {
public:
    explicit Ui(detail::Context& context) : context_(&context) {}

    [[nodiscard]] Input& input();
    [[nodiscard]] Window& window();
    [[nodiscard]] Desktop& desktop();
    /// When the frame began.
    [[nodiscard]] Clock::time_point now() const;
    /// Pixels per point.
    [[nodiscard]] float scale() const;
    [[nodiscard]] Rect window_rect() const;

    /// False inside `enabled_if(ui, false, ...)`.
    [[nodiscard]] bool enabled() const;
    /// Whether a modal dialog lies over what is being drawn. Its widgets are inert by themselves, but a
    /// screen that takes keys from `input()` must ask.
    [[nodiscard]] bool blocked() const;
    /// Whether a menu or a drop-down list is open.
    [[nodiscard]] bool popup_open() const;

    /// The widget with the keyboard focus, if any. A widget loses it when it is no longer drawn, is
    /// disabled or blocked, and when the pointer is pressed elsewhere.
    [[nodiscard]] Id focused() const;
    void focus(Id widget);
    void clear_focus() { focus(Id()); }
    /// Gives `widget` the focus if none has it and what is being drawn is neither disabled nor blocked.
    void focus_if_free(Id widget);
    /// Scrolls the enclosing scroll areas by the least that shows `rect`.
    void scroll_into_view(Rect rect);

    // Custom widgets: allocate, interact, paint.

    /// The room that is left in the current container, from where the next widget goes.
    [[nodiscard]] Rect available() const;
    /// Takes room for the next widget.
    Rect allocate(Size size);
    /// Makes `rect` a widget and records it. Where widgets overlap, the later one gets the pointer.
    Response interact(Rect rect, const WidgetInfo& info);
    /// Clipped to the current container, and faded if that is disabled.
    [[nodiscard]] Painter painter();
    /// Outlines the widget if the keyboard brought the focus to it.
    void paint_focus(const Response& response, float radius = theme::RADIUS);
    /// An id made from `name` and the current containers; a new one each time within a frame.
    Id make_id(std::string_view name);
    /// A value kept from frame to frame, and dropped after the first frame that does not ask for it.
    template <class T>
    T& state(Id id) {
        std::any& slot = state_slot(id);
        T* value = std::any_cast<T>(&slot);
        return value ? *value : slot.emplace<T>();
    }
    /// For this frame.
    void set_pointer_shape(PointerShape shape);
    /// Tells the input method where to open its candidates. The focused widget calls it in every frame.
    void set_caret(Rect caret);

    /// For the library's own widgets.
    [[nodiscard]] detail::Context& context() { return *context_; }

private:
    std::any& state_slot(Id id);

    detail::Context* context_;
};

}  // namespace brisvane::ui
