#pragma once

#include <map>
#include <vector>

#include "brisvane/platform/screen_reader.hpp"

namespace brisvane::platform {

/// A node's name towards screen readers. Those of widgets are negative, which tells them from the
/// positions that children are also asked for by, and are not used again.
using NodeId = long;
inline constexpr NodeId WINDOW_NODE = 0;

/// One frame's widgets as a tree: the window, its widgets, and the content of each dialog below that.
class AccessibleTree {
public:
    struct Node {
        AccessibleWidget widget;
        NodeId parent = WINDOW_NODE;
        std::vector<NodeId> children;
    };

    /// A window without widgets.
    AccessibleTree();

    /// The tree of a later frame, in which the widgets that remain keep their nodes' names.
    [[nodiscard]] AccessibleTree followed_by(std::vector<AccessibleWidget> widgets) const;

    /// Null when its widget is gone.
    [[nodiscard]] const Node* find(NodeId id) const;
    [[nodiscard]] const std::map<NodeId, Node>& nodes() const { return nodes_; }
    /// The focused widget, or else the dialog in front, or else the window.
    [[nodiscard]] NodeId focus() const { return focus_; }
    /// The topmost widget at a point of the window, or the window.
    [[nodiscard]] NodeId node_at(int x, int y) const;

private:
    std::map<NodeId, Node> nodes_;
    std::map<std::uint64_t, NodeId> by_widget_;
    std::vector<NodeId> drawing_order_;
    NodeId focus_ = WINDOW_NODE;
    NodeId newest_ = WINDOW_NODE;
};

}  // namespace brisvane::platform
