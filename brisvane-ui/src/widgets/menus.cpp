/*
 * Draws menus, submenus, context menus and combo lists anew each frame from popups that stay in
 * the shared context between frames. Opening only registers a popup at the current menu depth;
 * showing it, with the same id and at the same depth, lays it out as a layer and runs the caller's
 * content. While that runs, each item adds itself to the popup's list and widens its natural
 * width, and compares its own index with the popup's highlight. The size measured in one frame
 * places the popup in the next, so a new popup is first laid out with no known size.
 */
#include "brisvane/ui/menus.hpp"

#include <cmath>

#include "brisvane/base/text.hpp"
#include "brisvane/ui/overlays.hpp"
#include "widgets/parts.hpp"
#include "widgets/popup.hpp"

namespace brisvane::ui {
namespace {

using detail::Popup;
using detail::PopupSide;

// Used inside the popup's frame, as the margin to the window's edges and as the gap beside a
// submenu's anchor.
constexpr float POPUP_PADDING = 4;
constexpr float MIN_MENU_WIDTH = 170;
constexpr float MAX_MENU_WIDTH = 520;
constexpr float MAX_POPUP_HEIGHT = 480;

/// Where a popup of `size` goes: next to its anchor, on the other side if only that has room, and inside the
/// window.
Rect place_popup(Rect anchor, PopupSide side, Size size, Rect window) {
    // Cutting the size first means the limits in the last step can't cross: `window.right -
    // size.width` is never left of `window.left`.
    size = {std::min(size.width, window.width()), std::min({size.height, window.height(), MAX_POPUP_HEIGHT})};
    Point corner{anchor.left, anchor.bottom + 2};
    if (side == PopupSide::Beside) {
        // Raised by the padding inside the frame, so that the submenu's first row is level with
        // the item that opened it.
        corner = {anchor.right + POPUP_PADDING, anchor.top - POPUP_PADDING};
        // With the window ending at 796, an anchor from 600 to 770 and a width of 170, the right
        // side would end at 944, so the popup starts at 600 - 4 - 170 = 426.
        if (corner.x + size.width > window.right) corner.x = anchor.left - POPUP_PADDING - size.width;
    } else if (const float below = window.bottom - corner.y; size.height > below) {
        const float above = anchor.top - 2 - window.top;
        // In a window from 4 to 596, an anchor from 400 to 428 leaves 166 below and 394 above. A
        // popup 300 high keeps its height and goes above, at 398 - 300 = 98. One that fits on
        // neither side is cut to the larger room and scrolls.
        size.height = std::min(size.height, std::max(above, below));
        if (above > below) corner.y = anchor.top - 2 - size.height;
    }
    return Rect::at({std::round(std::max(window.left, std::min(corner.x, window.right - size.width))),
                     std::round(std::max(window.top, std::min(corner.y, window.bottom - size.height)))},
                    {std::floor(size.width), std::floor(size.height)});
}

/// Whether the pointer has just come onto an item to stay. On its way to an open submenu it crosses
/// other items, which must not close that.
bool pointer_arrived(const detail::Context& context, const Response& item) {
    const Point movement = context.pointer.movement();
    const bool submenu_open = context.popups.depth() > context.scope.menu_depth;
    // Mostly rightward movement counts as heading for the submenu: (6, 8) does, as 6 > 4, while
    // (3, 8) does not. A pointer at rest never arrives, so it can't take the highlight back from
    // the keyboard.
    const bool towards_submenu = submenu_open && movement.x > std::abs(movement.y) / 2;
    return item.contains_pointer && movement != Point{} && !towards_submenu;
}

// The ways of reaching an item are kept apart because a submenu opens differently for each, while
// a plain item ignores mere pointing.
struct Item {
    Response response;
    bool pointed_at = false;
    bool chosen_by_pointer = false;
    bool chosen_by_key = false;
};

void paint_item(Ui& ui, const Response& response, std::string_view label, const MenuItemOptions& options,
                bool has_submenu, bool highlighted) {
    const Painter painter = ui.painter();
    // Rows scrolled out of sight skip only the painting; they have already been counted and
    // measured.
    if (!painter.is_visible(response.rect)) return;
    if (highlighted) painter.fill(response.rect, theme::ACCENT, theme::RADIUS);
    const Color ink = highlighted ? theme::STRONG_TEXT : theme::TEXT;
    const Color weak = highlighted ? ink : theme::WEAK_TEXT;
    Rect text = response.rect.inset(6, 0);
    if (options.checked)
        painter.icon(Icon::Check, {text.left + theme::ICON_SIZE / 2, text.center().y}, ink,
                     theme::ICON_SIZE - 2);
    // This room is taken whether or not there is a check mark, so that all labels line up. The
    // chevron and the shortcut are then cut from the right, and the label gets what remains.
    text.left += detail::ICON_ROOM;
    if (has_submenu) detail::cut_icon(painter, text, Icon::ChevronRight, weak, Align::End);
    text.right -= 6;
    painter.text_in(text, options.shortcut, {.color = weak}, Align::End);
    text.right -= painter.line_width(options.shortcut);
    if (painter.text_in(text, label, {.color = ink})) tooltip(ui, response, label);
}

Item draw_item(Ui& ui, std::string_view label, const MenuItemOptions& options, bool has_submenu) {
    // Must match what paint_item takes away: icon room at both ends, 6 of inset on each side and 6
    // before the shortcut.
    constexpr float AROUND_LABEL = 2 * detail::ICON_ROOM + 18;
    detail::Context& context = ui.context();
    if (!context.scope.menu) fatal("a menu item is drawn outside a menu");
    Popup& menu = *context.scope.menu;
    const detail::NestedScope scope(context);
    // An item can only narrow this: inside a disabled menu it stays disabled whatever its own
    // option says.
    scope->enabled &= options.enabled;

    // Taken before the push, so it is this item's own index. Disabled items count too, since the
    // highlight is an index into the whole list.
    const std::size_t index = menu.items.size();
    menu.items.push_back(
        {ui.enabled(), has_submenu, label.empty() ? '\0' : to_ascii_lower(label.substr(0, 1)).front()});
    const Painter painter = ui.painter();
    menu.natural_width =
        std::max(menu.natural_width, painter.line_width(label, {}, MAX_MENU_WIDTH) +
                                         painter.line_width(options.shortcut) + AROUND_LABEL);
    if (ui.enabled() && (menu.start == Popup::Start::AtFirstItem ||
                         (menu.start == Popup::Start::AtCheckedItem && options.checked))) {
        // Clearing the start makes this happen once per opening. A disabled first item is passed
        // over, so the highlight lands on the first enabled one.
        menu.start = Popup::Start::Nowhere;
        menu.highlight = index;
        menu.reveal_highlight = true;
    }

    Item item{
        ui.interact(ui.allocate({ui.available().width(), theme::ROW_HEIGHT}), {.role = Role::MenuItem,
                                                                               .label = label,
                                                                               .sense = {.click = true},
                                                                               .value = options.shortcut,
                                                                               .selected = options.checked})};
    item.pointed_at = pointer_arrived(context, item.response);
    if (item.pointed_at && menu.highlight != index) {
        // Closes what was opened from this menu but not the menu itself: in a menu shown at depth
        // 0 the scope's depth is 1, so closing starts at 1. Items above were already painted with
        // the old highlight, hence the frame is marked unsettled.
        context.popups.close_from(scope->menu_depth);
        menu.highlight = index;
        context.settled = false;
    }
    // The pointer can put the highlight on a disabled item, which then neither looks highlighted
    // nor answers to keys.
    const bool highlighted = menu.highlight == index && ui.enabled();
    // The button may have gone down on the menu's title, and travelled here.
    const bool released_here =
        item.response.contains_pointer && context.pointer.released() && context.pointer.has_travelled();
    item.chosen_by_pointer = item.response.clicked || (released_here && ui.enabled());
    item.chosen_by_key = highlighted && menu.choose_highlight;
    if (highlighted && menu.reveal_highlight) ui.scroll_into_view(item.response.rect);
    // The last record is the one `interact` has just added, so no other widget may come between.
    // Only the deepest open menu reports a focused item.
    context.records.back().focused = highlighted && context.popups.depth() == scope->menu_depth;
    paint_item(ui, item.response, label, options, has_submenu, highlighted);
    return item;
}

}  // namespace

void detail::open_popup(Ui& ui, Id id, Rect anchor, Popup::Start start) {
    ui.context().popups.open(ui.context().scope.menu_depth, {.id = id, .anchor = anchor, .start = start});
}

bool detail::show_popup(Ui& ui, Id id, PopupSide side, float min_width, Content content) {
    Context& context = ui.context();
    const std::size_t depth = context.scope.menu_depth;
    Popup* popup = context.popups.find(id, depth);
    if (!popup || !ui.enabled() || ui.blocked()) return false;

    const Id layer = id.with("popup");
    // Empty until the popup has been laid out once.
    const Size known = context.recall(layer);
    const Rect frame = place_popup(popup->anchor, side, known, ui.window_rect().inset(POPUP_PADDING));
    popup->drawn = true;
    // Items refill both of these as they are drawn; leftovers would shift every index and keep the
    // menu from getting narrower.
    popup->items.clear();
    popup->natural_width = 0;
    in_layer(ui, layer, Tier::Popup, frame, [&] {
        // Set inside the layer, because in_layer starts a fresh scope that carries over neither
        // the menu nor its depth.
        context.scope.menu = popup;
        context.scope.menu_depth = depth + 1;
        paint_raised(ui.painter(), frame, theme::LARGE_RADIUS);
        const Size used =
            scroll_view(ui, layer, frame, {POPUP_PADDING, POPUP_PADDING}, frame.height(), content);
        // Read only after the content has run. A natural width of 200 gives 208, and 600 gives
        // 520; a larger `min_width`, such as that of a wide combo, still wins.
        const float width = std::min(popup->natural_width + 2 * POPUP_PADDING, MAX_MENU_WIDTH);
        context.remember(layer, {std::max(min_width, width), used.height});
    });
    // Cleared after the items have seen it, so that one key press chooses once.
    popup->choose_highlight = false;
    // Until its size is known, there is no telling how far to scroll.
    if (known != Size{}) popup->reveal_highlight = false;
    return true;
}

bool menu_item(Ui& ui, std::string_view label, const MenuItemOptions& options) {
    const Item item = draw_item(ui, label, options, false);
    const bool chosen = item.chosen_by_pointer || item.chosen_by_key;
    if (chosen) ui.context().popups.close_all();
    return chosen;
}

void submenu(Ui& ui, std::string_view label, Content content) {
    submenu(ui, label, true, content);
}

void submenu(Ui& ui, std::string_view label, bool enabled, Content content) {
    const Item item = draw_item(ui, label, {.enabled = enabled}, true);
    if (!item.response.enabled) return;
    const Id id = item.response.id;
    const bool open = ui.context().popups.find(id, ui.context().scope.menu_depth) != nullptr;
    // A key opens the submenu again even when it is open, to move the highlight into it. The
    // pointer opens it only when closed, which leaves an open one undisturbed.
    if (item.chosen_by_key || (!open && (item.pointed_at || item.chosen_by_pointer))) {
        Popup& menu = *ui.context().scope.menu;
        // The item just drawn is the last in the list. A click without movement has not
        // highlighted it yet.
        menu.highlight = menu.items.size() - 1;
        detail::open_popup(ui, id, item.response.rect,
                           item.chosen_by_key ? Popup::Start::AtFirstItem : Popup::Start::Nowhere);
    }
    detail::show_popup(ui, id, PopupSide::Beside, MIN_MENU_WIDTH, content);
}

bool context_menu(Ui& ui, const Response& widget, Content content) {
    const Id id = widget.id.with("context menu");
    if (const auto pointer = ui.input().pointer(); widget.secondary_clicked && pointer) {
        // An empty anchor: with the pointer at (100, 50) the menu's corner goes to (102, 52), just
        // clear of the pointer.
        detail::open_popup(ui, id, Rect::at(*pointer + Point{2, 0}, {}), Popup::Start::Nowhere);
    } else if (widget.focused &&
               (ui.input().take_key(Key::ContextMenu) || ui.input().take_key(Key::F10, SHIFT))) {
        detail::open_popup(ui, id, widget.rect, Popup::Start::AtFirstItem);
    }
    return detail::show_popup(ui, id, PopupSide::Below, MIN_MENU_WIDTH, content);
}

Response combo(Ui& ui, std::string_view current, const ComboOptions& options, Content content) {
    const std::string name = detail::field_name(ui, options.label);
    // Made by hand because the open state must be known before `interact` reports it.
    const Id id = ui.make_id("combo " + name);
    const bool open = ui.context().popups.find(id, 0) != nullptr;
    const Rect rect = ui.allocate({detail::fitting_width(ui, options.width), theme::CONTROL_HEIGHT});
    const Response response = ui.interact(rect, {.role = Role::Combo,
                                                 .label = name,
                                                 .sense = CLICKABLE,
                                                 .value = current,
                                                 .expanded = open,
                                                 .id = id});
    if (response.clicked || (response.focused && ui.input().take_key(Key::Down, ALT))) {
        detail::open_popup(ui, id, rect, Popup::Start::AtCheckedItem);
    }

    const Painter painter = ui.painter();
    painter.fill(rect, theme::CONTROL, theme::RADIUS);
    painter.outline(rect, open ? theme::ACCENT_LINE : theme::BORDER, 1, theme::RADIUS);
    detail::paint_hover(painter, response);
    ui.paint_focus(response);
    Rect text{rect.left + theme::PADDING, rect.top, rect.right - 6, rect.bottom};
    detail::cut_icon(painter, text, Icon::ChevronDown, theme::WEAK_TEXT, Align::End);
    if (painter.text_in(text, current)) tooltip(ui, response, current);
    detail::show_popup(ui, id, PopupSide::Below, rect.width(), content);
    return response;
}

Response combo(Ui& ui, std::span<const std::string_view> choices, std::size_t& current,
               const ComboOptions& options) {
    // Kept apart from `current`, which a choice overwrites while the list is still being drawn. An
    // index past the end checks no item, and any choice then counts as a change.
    const std::size_t before = current;
    Response response = combo(ui, before < choices.size() ? choices[before] : "", options, [&] {
        for (std::size_t index = 0; index < choices.size(); ++index) {
            if (menu_item(ui, choices[index], {.checked = index == before})) current = index;
        }
    });
    // A click on the field only opens the list. Callers look at `changed`, which stays false when
    // the checked item is chosen again.
    response.clicked = false;
    response.changed = current != before;
    return response;
}

}  // namespace brisvane::ui
