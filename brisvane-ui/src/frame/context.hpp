#pragma once

#include <algorithm>
#include <any>
#include <unordered_map>

#include "brisvane/ui/ui.hpp"
#include "frame/focus.hpp"
#include "frame/layers.hpp"
#include "frame/layout_cursor.hpp"
#include "frame/pointer.hpp"
#include "frame/popups.hpp"

namespace brisvane::ui::detail {

/// How the scroll areas of a dialog share the height that its other content leaves.
struct FlexibleHeight {
    float room = 0;
    float used = 0;
    /// Between the dialog's end and the window's, as it was shown last.
    float spare = 0;
};

struct LeastWidth {
    float left = 0;
    float width = 0;

    void reach(float right) { width = std::max(width, right - left); }
};

/// What a container hands down to its content.
struct Scope {
    Id id;
    Layer layer;
    /// The innermost dialog, if any.
    Id modal;
    Rect clip;
    bool enabled = true;
    /// Of the layer as a whole.
    float opacity = 1;
    LayoutCursor* layout = nullptr;
    /// Set directly inside a dialog.
    FlexibleHeight* flexible = nullptr;
    /// Set inside what gives its content more room when that needs it: the least width, from `left`, in
    /// which the texts inside are broken only between their words.
    LeastWidth* least_width = nullptr;
    /// Set inside a form: its label column, and its widest label so far.
    float form_label_width = 0;
    float* widest_form_label = nullptr;
    std::string_view form_label;
    /// Set inside a menu.
    Popup* menu = nullptr;
    std::size_t menu_depth = 0;
};

struct Tooltip {
    Id widget;
    std::string text;
    Clock::time_point since;
    Point position;
    /// A press hides it until the pointer leaves the widget.
    bool dismissed = false;
};

struct Drag {
    std::any item;
    std::string label;
};

/// All that the widgets of one window share, within a frame and from one to the next.
struct Context {
    Context(Desktop& owner, Window& shown_in, Typesetter& fonts)
        : desktop(&owner), window(&shown_in), typesetter(&fonts), layers(fonts) {}

    /// Runs one frame. True if it has settled; otherwise another must run before it is shown.
    bool run_frame(Application& application, Events events);

    /// The size that `remember` was given in the previous frame. It lets a container place and paint itself
    /// before its content is known; if the content turns out different, the frame runs again.
    Size recall(Id id);
    void remember(Id id, Size size);
    std::any& state(Id id);
    Id make_id(std::string_view name);

    Desktop* desktop;
    Window* window;
    Typesetter* typesetter;

    Clock::time_point now;
    Rect window_rect;
    Input input;
    Layers layers;
    Pointer pointer;
    Focus focus;
    Popups popups;
    Scope scope;
    Tooltip tooltip;
    Drag drag;
    bool settled = true;

    /// The frontmost dialog of the previous frame, and of this one so far.
    Id top_modal;
    Id next_top_modal;
    /// A rectangle for the enclosing scroll area to bring into view.
    std::optional<Rect> reveal;
    /// Requests from outside the frame, or for a widget that may have been drawn already.
    Id widget_to_activate;
    Id widget_to_reveal;
    /// The dialog in whose field of one line Enter was pressed in this frame, until its primary button
    /// takes it.
    Id entered_in;
    /// The scroll offsets outside dialogs, which outlast a switch of tabs.
    std::unordered_map<std::uint64_t, float> lasting_offsets;

    std::vector<WidgetRecord> records;
    /// The dialog that each record lies in.
    std::vector<Id> record_modals;
    /// The record of the label that was drawn last.
    std::optional<std::size_t> last_label;
    PointerShape pointer_shape = PointerShape::Arrow;
    std::optional<Rect> caret;

private:
    struct Kept {
        std::any value;
        bool used = true;
    };

    void begin_frame(Events events);
    void route_pointer();
    void end_frame();

    std::unordered_map<std::uint64_t, Kept> kept_;
    std::unordered_map<std::uint64_t, std::uint64_t> id_uses_;
    /// The frontmost dialog when the current run of clicks began.
    Id clicks_began_under_;
};

/// Changes to `context.scope` last until this goes.
class [[nodiscard]] NestedScope {
public:
    explicit NestedScope(Context& context) : context_(&context), outer_(context.scope) {}
    NestedScope(const NestedScope&) = delete;
    NestedScope& operator=(const NestedScope&) = delete;
    ~NestedScope() { context_->scope = outer_; }

    Scope* operator->() const { return &context_->scope; }

private:
    Context* context_;
    Scope outer_;
};

/// Draws the tooltip and the label of a drag, once the frame's widgets have said what they are.
void draw_pointer_notes(Ui& ui);

}  // namespace brisvane::ui::detail
