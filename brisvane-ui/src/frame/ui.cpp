#include "brisvane/ui/ui.hpp"

#include "frame/context.hpp"

namespace brisvane::ui {
namespace {

/// A key that repeats presses nothing, or Enter held a moment too long would answer the next dialog too.
bool take_activation_key(Input& input) {
    bool pressed = false;
    input.take_if([&](const Event& event) {
        const auto* key = std::get_if<KeyEvent>(&event);
        if (!key || !key->pressed || key->modifiers != PLAIN) return false;
        if (key->key != Key::Enter && key->key != Key::Space) return false;
        pressed = !key->repeat;
        return true;
    });
    return pressed;
}

}  // namespace

Input& Ui::input() {
    return context_->input;
}

Window& Ui::window() {
    return *context_->window;
}

Desktop& Ui::desktop() {
    return *context_->desktop;
}

Clock::time_point Ui::now() const {
    return context_->now;
}

float Ui::scale() const {
    return context_->scope.layer.canvas->scale();
}

Rect Ui::window_rect() const {
    return context_->window_rect;
}

bool Ui::enabled() const {
    return context_->scope.enabled;
}

bool Ui::blocked() const {
    return context_->scope.modal != context_->top_modal;
}

bool Ui::popup_open() const {
    return context_->popups.any_open();
}

Id Ui::focused() const {
    return context_->focus.current();
}

void Ui::focus(Id widget) {
    context_->focus.set(widget);
}

void Ui::focus_if_free(Id widget) {
    if (!focused() && enabled() && !blocked()) focus(widget);
}

void Ui::scroll_into_view(Rect rect) {
    context_->reveal = rect;
}

Rect Ui::available() const {
    return context_->scope.layout->available();
}

Rect Ui::allocate(Size size) {
    return context_->scope.layout->allocate(size);
}

Response Ui::interact(Rect rect, const WidgetInfo& info) {
    detail::Context& context = *context_;
    const detail::Scope& scope = context.scope;
    const Rect visible = rect.intersection(scope.clip);
    Response response{.id = info.id ? info.id : make_id(info.label), .rect = rect, .enabled = scope.enabled};
    context.pointer.respond(response, visible, scope.layer.id, info.sense);

    const bool usable = scope.enabled && !blocked();
    const bool focusable = scope.enabled && (info.sense.focus || info.sense.keys);
    if (focusable) context.focus.offer(response.id, scope.modal, info.sense.focus);
    response.focused = usable && focusable && focused() == response.id;
    if (usable && info.sense.click && !info.sense.keys) {
        response.clicked |= context.widget_to_activate == response.id;
        response.clicked |= response.focused && take_activation_key(context.input);
    }
    if (context.widget_to_reveal == response.id) scroll_into_view(rect);

    // What has neither role nor name, such as a scrollbar, is nothing to read out.
    if (info.role != Role::Other || !info.label.empty()) {
        context.records.push_back({.id = response.id,
                                   .role = info.role,
                                   .label = std::string(info.label),
                                   .value = std::string(info.value),
                                   .rect = rect,
                                   .visible = visible.empty() ? Rect{} : visible,
                                   .enabled = scope.enabled,
                                   .focusable = focusable,
                                   .focused = response.focused,
                                   .selected = info.selected,
                                   .expanded = info.expanded});
        context.record_modals.push_back(scope.modal);
    }
    return response;
}

Painter Ui::painter() {
    const detail::Scope& scope = context_->scope;
    return {*scope.layer.canvas, scope.clip, scope.opacity * (scope.enabled ? 1 : theme::DISABLED_OPACITY)};
}

void Ui::paint_focus(const Response& response, float radius) {
    if (response.focused && context_->focus.by_keyboard())
        painter().outline(response.rect, theme::ACCENT_LINE, 2, radius);
}

Id Ui::make_id(std::string_view name) {
    return context_->make_id(name);
}

std::any& Ui::state_slot(Id id) {
    return context_->state(id);
}

void Ui::set_pointer_shape(PointerShape shape) {
    context_->pointer_shape = shape;
}

void Ui::set_caret(Rect caret) {
    context_->caret = caret;
}

}  // namespace brisvane::ui
