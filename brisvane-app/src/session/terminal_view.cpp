#include "session/terminal_view.hpp"

#include <cmath>

#include "brisvane/ui/labels.hpp"
#include "brisvane/ui/overlays.hpp"
#include "text/session.hpp"

namespace brisvane::app {
namespace {

constexpr std::chrono::milliseconds SIZE_LABEL_TIME{1500};

/// Translucent, so that the scrollbar shows on light and dark colour schemes alike.
constexpr ui::Color SCROLLBAR_GREY = ui::Color::hex(0x808080);
constexpr float TRACK_OPACITY = 0.15F;
constexpr float THUMB_OPACITY = 0.5F;
constexpr float HOVERED_THUMB_OPACITY = 0.7F;
constexpr float DRAGGED_THUMB_OPACITY = 0.85F;

void paint_scrollbar(const ui::Painter& painter, const Scrollbar& scrollbar, bool hovered, bool dragged) {
    const float radius = std::round(scrollbar.track.width() / 2);
    painter.fill(scrollbar.track, SCROLLBAR_GREY.faded(TRACK_OPACITY), radius);
    if (!scrollbar.thumb) return;
    const float resting = hovered ? HOVERED_THUMB_OPACITY : THUMB_OPACITY;
    painter.fill(*scrollbar.thumb, SCROLLBAR_GREY.faded(dragged ? DRAGGED_THUMB_OPACITY : resting), radius);
}

PointerScene scene_of(const term::Terminal& terminal, ui::Rect view, CellMetrics cell) {
    const term::Viewport viewport = terminal.viewport();
    return {.grid{view, cell, viewport.size}, .scrollbar{view, viewport}, .modes = terminal.input_modes()};
}

}  // namespace

std::vector<TerminalViewEvent> TerminalView::show(ui::Ui& ui, session::SessionShared& shared,
                                                  const TerminalFonts& fonts,
                                                  const TerminalBackdrop& backdrop) {
    const ui::Rect view = ui.allocate(ui.available().size());
    const ui::Id id = ui.make_id("brisvane-terminal-view");
    if (use_ == TerminalUse::Session) ui.focus_if_free(id);
    const ui::Response widget =
        ui.interact(view, {.role = ui::Role::Terminal,
                           .label = text::TERMINAL_LABEL,
                           .sense = {.click = true, .drag = true, .focus = true, .keys = true},
                           .id = id});
    const CellMetrics cell = measure_cell(fonts, ui.scale());

    TerminalActions actions;
    follow_size(ui, view, cell, actions);
    PointerScene scene = scene_of(*shared.lock(), view, cell);
    scene.hovered = widget.hovered;
    scene.right_click_pastes = use_ == TerminalUse::Session;
    const bool has_keyboard = take_input(ui, widget, scene, actions);

    // The session waits while the lock is held, so all else works from a copy.
    std::optional<std::string> copied;
    {
        const auto terminal = shared.lock();
        copied = apply_operations(*terminal, actions.operations);
        terminal->copy_screen(screen_);
        scene.scrollbar = {view, terminal->viewport()};
    }
    if (copied) ui.desktop().set_clipboard(*copied);

    const ui::Painter painter = ui.painter().clipped(view);
    const bool focused = has_keyboard && ui.input().window_focused();
    const ui::Rect cursor = paint_screen(
        painter, {screen_, scene.grid, fonts.grid, backdrop, keyboard_.preedit(), focused}, textures_);
    if (has_keyboard) ui.set_caret(cursor);

    const std::optional<ui::Point> pointer = widget.hovered ? ui.input().pointer() : std::nullopt;
    const bool over_strip = pointer && scene.scrollbar.strip.contains(*pointer);
    paint_scrollbar(painter, scene.scrollbar, over_strip, pointer_.drags_thumb());
    if (pointer && !over_strip && !scene.is_reported(ui.input().modifiers()))
        ui.set_pointer_shape(ui::PointerShape::Text);
    show_size_label(ui, view);
    return std::move(actions.events);
}

void TerminalView::follow_size(ui::Ui& ui, ui::Rect view, CellMetrics cell, TerminalActions& actions) {
    const session::command::Resize size{cells_that_fit(view, cell), cell.pixels};
    if (last_size_ && last_size_->size == size.size && last_size_->cell == size.cell) return;
    last_size_ = size;
    actions.events.emplace_back(size);
    if (use_ == TerminalUse::Session) size_label_until_ = ui.now() + SIZE_LABEL_TIME;
}

bool TerminalView::take_input(ui::Ui& ui, const ui::Response& widget, const PointerScene& scene,
                              TerminalActions& actions) {
    const bool pressed = pointer_.handle(ui.input(), scene, actions);
    if (pressed) ui.focus(widget.id);
    const bool has_keyboard = widget.focused || pressed;
    keyboard_.set_focused(has_keyboard && ui.input().window_focused(), scene.modes, actions);
    if (has_keyboard)
        ui.input().take_if(
            [&](const ui::Event& event) { return keyboard_.handle(event, scene.modes, actions); });
    if (actions.paste_clipboard) actions.paste(ui.desktop().clipboard());
    return has_keyboard;
}

void TerminalView::show_size_label(ui::Ui& ui, ui::Rect view) {
    if (!last_size_ || ui.now() >= size_label_until_) return;
    const term::GridSize size = last_size_->size;
    ui::floating(ui, "terminal-size",
                 {.within = view,
                  .vertical = middle_taken_ ? ui::Align::End : ui::Align::Center,
                  .interactive = false},
                 [&] { ui::label(ui, text::grid_size_label(size.columns, size.rows)); });
    ui.window().repaint_after(size_label_until_ - ui.now());
}

void select_all_text(session::SessionShared& shared) {
    const auto terminal = shared.lock();
    const term::Viewport viewport = terminal->viewport();
    terminal->start_selection(term::SelectionKind::Plain, {-viewport.history_lines, 0}, term::Side::Left);
    terminal->extend_selection({viewport.size.rows - 1, viewport.size.columns - 1}, term::Side::Right);
}

void copy_terminal_selection(ui::Desktop& desktop, session::SessionShared& shared) {
    const std::optional<std::string> text = shared.lock()->selected_text();
    if (text) desktop.set_clipboard(*text);
}

}  // namespace brisvane::app
