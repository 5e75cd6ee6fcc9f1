/*
 * Turns each frame's flat list of widgets into a tree that screen readers can walk, carrying names
 * over from the tree before. The order of the list matters: it decides which dialog a widget
 * belongs to and what lies on top.
 */
#include "desktop/windows/accessible_tree.hpp"

#include <algorithm>

namespace brisvane::platform {
namespace {

// Among focused widgets the highest rank wins, so an open menu's item beats its title.
int focus_rank(WidgetRole role) {
    if (role == WidgetRole::MenuItem) return 2;
    return role == WidgetRole::MenuTitle ? 1 : 0;
}

}  // namespace

AccessibleTree::AccessibleTree() {
    nodes_[WINDOW_NODE].widget.focusable = true;
}

AccessibleTree AccessibleTree::followed_by(std::vector<AccessibleWidget> widgets) const {
    AccessibleTree next;
    next.newest_ = newest_;
    NodeId dialog = WINDOW_NODE;
    for (AccessibleWidget& widget : widgets) {
        const auto known = by_widget_.find(widget.id);
        // Names count down: after -3 a new widget gets -4.
        const NodeId id = known == by_widget_.end() ? --next.newest_ : known->second;
        // A repeated widget id is skipped; the first one stands.
        if (!next.by_widget_.emplace(widget.id, id).second) continue;

        const bool is_dialog = widget.role == WidgetRole::Dialog;
        // Widgets after a dialog belong to it until the next dialog.
        const NodeId parent = is_dialog ? WINDOW_NODE : dialog;
        if (is_dialog) dialog = id;
        if (widget.focused && focus_rank(widget.role) >= focus_rank(next.nodes_[next.focus_].widget.role))
            next.focus_ = id;
        next.nodes_[parent].children.push_back(id);
        next.nodes_[id] = {.widget = std::move(widget), .parent = parent};
        next.drawing_order_.push_back(id);
    }
    if (next.focus_ == WINDOW_NODE) next.focus_ = dialog;
    return next;
}

const AccessibleTree::Node* AccessibleTree::find(NodeId id) const {
    const auto found = nodes_.find(id);
    return found == nodes_.end() ? nullptr : &found->second;
}

NodeId AccessibleTree::node_at(int x, int y) const {
    // Searched backwards, as later widgets are drawn over earlier ones.
    const auto topmost = std::find_if(drawing_order_.rbegin(), drawing_order_.rend(), [&](NodeId id) {
        const AccessibleWidget& widget = nodes_.at(id).widget;
        const PixelBox& box = widget.box;
        return widget.in_view && x >= box.left && x < box.right && y >= box.top && y < box.bottom;
    });
    return topmost == drawing_order_.rend() ? WINDOW_NODE : *topmost;
}

}  // namespace brisvane::platform
