#include "shell/tab_strip.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "brisvane/ui/widgets.hpp"
#include "shell/tab_drop.hpp"
#include "text/shell.hpp"

namespace brisvane::app {

namespace {

constexpr ui::Id STRIP("brisvane-tab-strip");
constexpr float TAB_GAP = 2;

struct TabDrag {
    TabId tab{};
    /// Remembered, because a release outside the window leaves the window without a pointer.
    ui::Point pointer;
    bool released = false;
};

std::optional<WindowCommand> tab_context_menu(ui::Ui& ui, TabId tab,
                                              std::span<const WindowListEntry> windows) {
    std::optional<WindowCommand> chosen;
    const auto entry = [&](std::string_view label, MenuAction action, WindowId window = 0) {
        if (menu_item(ui, label)) chosen = {action, tab, window};
    };
    entry(text::TAB_MENU_RENAME, MenuAction::RenameTab);
    entry(text::TAB_MENU_DUPLICATE, MenuAction::DuplicateTab);
    entry(text::TAB_MENU_MOVE_TO_NEW_WINDOW, MenuAction::MoveTabToNewWindow);
    if (windows.size() > 1) {
        submenu(ui, text::TAB_MENU_MOVE_TO_WINDOW, [&] {
            for (const WindowListEntry& window : windows) {
                if (!window.current) entry(window.label, MenuAction::MoveTabToWindow, window.id);
            }
        });
    }
    separator(ui);
    entry(text::TAB_MENU_CLOSE, MenuAction::CloseTab);
    return chosen;
}

/// One frame of the strip.
class TabStrip {
public:
    TabStrip(ui::Ui& ui, const WindowModel& model) : ui_(ui), model_(model) {}

    std::optional<TabStripAction> show() {
        auto& kept = ui_.state<std::optional<TabDrag>>(STRIP);
        dragged_before_ = std::exchange(kept, std::nullopt);
        const ui::Rect strip = row(ui_, {.gap = TAB_GAP, .height = ui::TAB_HEIGHT}, [&] {
            for (const TabStripEntry& entry : model_.tabs) show_tab(entry);
            if (icon_button(ui_, ui::Icon::Plus, text::NEW_TAB_TOOLTIP))
                action_ = WindowCommand{MenuAction::NewTab};
        });
        if (drag_ && drag_->released) {
            drop(*drag_, strip);
        } else if (drag_) {
            ui_.set_pointer_shape(strip.contains(drag_->pointer) ? ui::PointerShape::Move
                                                                 : ui::PointerShape::Grab);
            ui_.state<std::optional<TabDrag>>(STRIP) = drag_;
        }
        return action_;
    }

private:
    void show_tab(const TabStripEntry& entry) {
        const bool dragged = dragged_before_ && dragged_before_->tab == entry.id;
        const auto [button, close] =
            tab(ui_, decorated_title(entry),
                {.selected = entry.active || dragged,
                 .weak = entry.session && entry.session->ended,
                 .warning = entry.session && entry.session->weakness != ConnectionWeakness::None,
                 .close_label = text::CLOSE_TAB_TOOLTIP,
                 .id = STRIP.with(std::to_underlying(entry.id))});
        tooltip(ui_, button, entry.title);

        if (button.clicked) action_ = WindowCommand{MenuAction::SelectTab, entry.id};
        if (button.middle_clicked || close.middle_clicked || close.clicked)
            action_ = WindowCommand{MenuAction::CloseTab, entry.id};
        context_menu(ui_, button, [&] {
            if (const auto chosen = tab_context_menu(ui_, entry.id, model_.windows)) action_ = *chosen;
        });
        if (button.dragged || button.drag_stopped) {
            const ui::Point last = dragged ? dragged_before_->pointer : button.press_origin;
            drag_ = {entry.id, ui_.input().pointer().value_or(last), button.drag_stopped};
            dragged_index_ = rects_.size();
        }
        rects_.push_back(button.rect);
    }

    void drop(const TabDrag& drag, ui::Rect strip) {
        if (strip.contains(drag.pointer)) {
            action_ = ReorderTab{drag.tab, reorder_position(rects_, dragged_index_, drag.pointer.x)};
        } else {
            action_ = DragOut{drag.tab, drag.pointer};
        }
    }

    ui::Ui& ui_;
    const WindowModel& model_;
    std::optional<TabDrag> dragged_before_;
    std::optional<TabDrag> drag_;
    std::size_t dragged_index_ = 0;
    std::vector<ui::Rect> rects_;
    std::optional<TabStripAction> action_;
};

}  // namespace

std::optional<TabStripAction> show_tab_strip(ui::Ui& ui, const WindowModel& model) {
    return TabStrip(ui, model).show();
}

}  // namespace brisvane::app
