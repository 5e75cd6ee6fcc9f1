#include "shell/tab_strip.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <string_view>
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

/// The tabs that a strip shows, and the width that each may take.
struct TabFit {
    std::size_t first = 0;
    std::size_t count = 0;
    float max_width = ui::FILL;
    /// The width of the room on each side for the count of the tabs hidden there; 0 while all fit.
    float mark_width = 0;
};

/// While the tabs do not fit in `room`, the widest shrink alike, down to the least width that still tells
/// them apart. Should that not be enough, the strip shows as many as it can, from `first` where it showed
/// them before, moved by no more than it takes to show the active tab.
TabFit fit_tabs(std::span<const float> widths, float room, std::optional<std::size_t> active,
                std::size_t first) {
    const std::size_t total = widths.size();
    float natural = 0;
    for (const float width : widths) natural += width + TAB_GAP;
    if (natural <= room || total == 0) return {.count = total};

    const auto most = static_cast<std::size_t>(std::max(0.0F, room / (ui::MIN_TAB_WIDTH + TAB_GAP)));
    TabFit fit{.count = std::clamp<std::size_t>(most, 1, total)};
    fit.first = std::min(first, total - fit.count);
    if (active && *active < fit.first) fit.first = *active;
    if (active && *active >= fit.first + fit.count) fit.first = *active + 1 - fit.count;

    // The narrow ones keep their width, and the rest share what is left.
    std::vector<float> shown(widths.begin() + static_cast<std::ptrdiff_t>(fit.first),
                             widths.begin() + static_cast<std::ptrdiff_t>(fit.first + fit.count));
    std::ranges::sort(shown);
    float left = room - static_cast<float>(fit.count) * TAB_GAP;
    std::size_t sharing = shown.size();
    for (const float width : shown) {
        if (width * static_cast<float>(sharing) > left) break;
        left -= width;
        --sharing;
    }
    if (sharing > 0)
        fit.max_width = std::max(ui::MIN_TAB_WIDTH, std::floor(left / static_cast<float>(sharing)));
    return fit;
}

/// One frame of the strip.
class TabStrip {
public:
    TabStrip(ui::Ui& ui, const WindowModel& model) : ui_(ui), model_(model) {}

    std::optional<TabStripAction> show() {
        auto& kept = ui_.state<std::optional<TabDrag>>(STRIP);
        dragged_before_ = std::exchange(kept, std::nullopt);
        const TabFit fit = fit_in(ui_.available());
        const ui::Rect strip = row(ui_, {.gap = TAB_GAP, .height = ui::TAB_HEIGHT}, [&] {
            if (fit.mark_width > 0) hidden_mark(fit, Side::Before);
            for (std::size_t index = 0; index < model_.tabs.size(); ++index) {
                if (index < fit.first) {
                    rects_.push_back(HIDDEN_BEFORE);
                } else if (index < fit.first + fit.count) {
                    show_tab(model_.tabs[index], titles_[index], fit.max_width);
                } else {
                    rects_.push_back(HIDDEN_AFTER);
                }
            }
            if (fit.mark_width > 0) {
                // At the strip's end, where no tab that comes into view can reach.
                const float end =
                    ui_.available().width() - fit.mark_width - ui::ICON_BUTTON_SIZE - 3 * TAB_GAP;
                ui_.allocate({std::max(0.0F, end), 0});
                hidden_mark(fit, Side::After);
            }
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
    /// Stand for the tabs that are out of view, so that a tab let go in the strip counts them.
    static constexpr ui::Rect HIDDEN_BEFORE{-ui::UNLIMITED, 0, -ui::UNLIMITED, 0};
    static constexpr ui::Rect HIDDEN_AFTER{ui::UNLIMITED, 0, ui::UNLIMITED, 0};

    enum class Side : std::uint8_t { Before, After };

    /// Tells how many tabs are hidden on one side; a click shows the nearest of them. Its room stays while
    /// any tab is hidden, so that the tabs, "+" and the other mark keep their places as the last one comes
    /// into view, and a second click on the same spot meets nothing.
    void hidden_mark(const TabFit& fit, Side side) {
        const std::size_t hidden =
            side == Side::Before ? fit.first : model_.tabs.size() - fit.first - fit.count;
        if (hidden == 0) {
            ui_.allocate({fit.mark_width, 0});
            return;
        }
        const bool before = side == Side::Before;
        const std::string mark =
            before ? text::hidden_tabs_before_mark(hidden) : text::hidden_tabs_after_mark(hidden);
        const std::string explanation =
            before ? text::hidden_tabs_before_text(hidden) : text::hidden_tabs_after_text(hidden);
        const std::size_t nearest = before ? fit.first - 1 : fit.first + fit.count;
        if (button(ui_, mark,
                   {.kind = ui::ButtonKind::Flat,
                    .compact = true,
                    .tooltip = explanation,
                    .min_width = fit.mark_width})) {
            action_ = WindowCommand{MenuAction::SelectTab, model_.tabs[nearest].id};
        }
    }

    TabFit fit_in(ui::Rect room) {
        float width = room.width() - ui::ICON_BUTTON_SIZE;
        std::vector<float> widths;
        widths.reserve(model_.tabs.size());
        titles_.reserve(model_.tabs.size());
        std::optional<std::size_t> active;
        for (const TabStripEntry& entry : model_.tabs) {
            if (entry.active) active = widths.size();
            titles_.push_back(decorated_title(entry));
            widths.push_back(ui::tab_width(ui_, titles_.back(), width));
        }
        std::size_t& first = ui_.state<std::size_t>(STRIP.with("first shown"));
        TabFit fit = fit_tabs(widths, width, active, first);
        if (fit.count < widths.size()) {
            // Room for the marks of the hidden tabs on both sides.
            const std::string widest = text::hidden_tabs_after_mark(widths.size());
            const float mark_width = ui_.painter().line_width(widest) + 2 * ui::theme::GAP;
            width -= 2 * (mark_width + TAB_GAP);
            fit = fit_tabs(widths, width, active, first);
            fit.mark_width = mark_width;
        }
        first = fit.first;
        return fit;
    }

    void show_tab(const TabStripEntry& entry, std::string_view title, float max_width) {
        const bool dragged = dragged_before_ && dragged_before_->tab == entry.id;
        const auto [button, close] =
            tab(ui_, title,
                {.selected = entry.active || dragged,
                 .weak = entry.session && entry.session->ended,
                 .warning = entry.session && entry.session->weakness != ConnectionWeakness::None,
                 .close_label = text::CLOSE_TAB_TOOLTIP,
                 .max_width = max_width,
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
    std::vector<std::string> titles_;
    std::vector<ui::Rect> rects_;
    std::optional<TabStripAction> action_;
};

}  // namespace

std::optional<TabStripAction> show_tab_strip(ui::Ui& ui, const WindowModel& model) {
    return TabStrip(ui, model).show();
}

}  // namespace brisvane::app
