#pragma once

#include <map>
#include <memory>

#include <oleacc.h>

#include "desktop/windows/accessible_tree.hpp"
#include "desktop/windows/com.hpp"

namespace brisvane::platform {

/// What a window's COM objects answer from. Screen readers can hold them for longer than the window lives.
struct AccessibleModel {
    HWND handle = nullptr;
    /// Null once the window is gone.
    AccessibleWindow* window = nullptr;
    AccessibleTree tree;
    /// The objects that somebody holds, so that one node is one object.
    std::map<NodeId, IAccessible*> objects;
};

/// The object of a node. Once the node is gone, it answers that it is disconnected.
ComPtr<IAccessible> accessible_object(const std::shared_ptr<AccessibleModel>& model, NodeId node);

/// A widget's STATE_SYSTEM_ flags, but for the focus.
long accessible_state(const AccessibleWidget& widget);

}  // namespace brisvane::platform
