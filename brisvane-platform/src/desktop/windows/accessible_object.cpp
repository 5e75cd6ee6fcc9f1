/*
 * Answers screen readers' questions about a window through IAccessible, with one COM object for a
 * node of the model's tree. The methods that have an answer go through answer or with_node, which
 * check that the window still exists, resolve the child and hand its node to a lambda. Objects
 * keep a node's name and no copy of its content, so a call reads the tree as it is at that moment.
 * They share the model, whose list of objects lets accessible_object hand out an existing one
 * again; an object strikes itself off when its last reference goes.
 */
#include "desktop/windows/accessible_object.hpp"

#include <algorithm>
#include <atomic>
#include <utility>

namespace brisvane::platform {
namespace {

using Node = AccessibleTree::Node;

long accessible_role(WidgetRole role) {
    using enum WidgetRole;
    switch (role) {
        case Label:
        case Heading: return ROLE_SYSTEM_STATICTEXT;
        case Button: return ROLE_SYSTEM_PUSHBUTTON;
        case Checkbox: return ROLE_SYSTEM_CHECKBUTTON;
        case Radio: return ROLE_SYSTEM_RADIOBUTTON;
        case Combo: return ROLE_SYSTEM_COMBOBOX;
        case Slider: return ROLE_SYSTEM_SLIDER;
        case NumberField: return ROLE_SYSTEM_SPINBUTTON;
        case TextField:
        // A secret field has the role of a plain one; the protected flag in its state tells them
        // apart.
        case SecretField: return ROLE_SYSTEM_TEXT;
        case ProgressBar: return ROLE_SYSTEM_PROGRESSBAR;
        case Tab: return ROLE_SYSTEM_PAGETAB;
        case ListItem: return ROLE_SYSTEM_LISTITEM;
        case TreeItem: return ROLE_SYSTEM_OUTLINEITEM;
        case MenuTitle:
        case MenuItem: return ROLE_SYSTEM_MENUITEM;
        case Dialog: return ROLE_SYSTEM_DIALOG;
        case Tooltip: return ROLE_SYSTEM_TOOLTIP;
        case Terminal: return ROLE_SYSTEM_DOCUMENT;
        case Image: return ROLE_SYSTEM_GRAPHIC;
        case Other: return ROLE_SYSTEM_GROUPING;
    }
    std::unreachable();
}

/// Empty for a widget that cannot be pressed.
std::string_view default_action(WidgetRole role) {
    using enum WidgetRole;
    // Both the name of the action and the permission to perform it come from here, so a role added
    // to this list can also be activated by a screen reader.
    switch (role) {
        case Button: return "Press";
        case Checkbox: return "Toggle";
        case Combo:
        case MenuTitle: return "Open";
        case MenuItem: return "Execute";
        case Radio:
        case Tab:
        case ListItem:
        case TreeItem: return "Select";
        default: return {};
    }
}

// Gives S_FALSE for an empty text and leaves the result alone, which answer has already set to
// null. Otherwise the caller owns the new string and has to free it.
HRESULT give_text(std::wstring_view text, BSTR* result) {
    if (text.empty()) return S_FALSE;
    *result = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *result != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT give_number(long number, VARIANT* result) {
    result->vt = VT_I4;
    result->lVal = number;
    return S_OK;
}

// The length leaves out the terminating zero, but the copy needs room for it. For "Files" the
// buffer holds 6 characters, 5 are reported as copied, and the resize cuts the zero off.
std::wstring title_of(HWND window) {
    std::wstring title(::GetWindowTextLengthW(window) + 1, L'\0');
    title.resize(::GetWindowTextW(window, title.data(), static_cast<int>(title.size())));
    return title;
}

// The child to pass on for methods that have no such parameter and ask about the object itself.
VARIANT self() {
    VARIANT child{};
    give_number(CHILDID_SELF, &child);
    return child;
}

#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wnon-virtual-dtor"
// Lives by its reference count alone: it is made with new and deletes itself in Release, so it
// must not be put on the stack or into a smart pointer other than a ComPtr.
class AccessibleObject final : public IAccessible {
public:
    AccessibleObject(std::shared_ptr<AccessibleModel> model, NodeId id) : model_(std::move(model)), id_(id) {
        // Entered without a reference, or the object would never be freed. The destructor takes
        // the entry out again.
        model_->objects[id_] = this;
    }

    STDMETHODIMP QueryInterface(REFIID wanted, void** result) override {
        if (result == nullptr) return E_POINTER;
        *result = nullptr;
        // IDispatch and IUnknown are bases of IAccessible, so one pointer serves all three.
        if (wanted != IID_IUnknown && wanted != IID_IDispatch && wanted != __uuidof(IAccessible))
            return E_NOINTERFACE;
        *result = static_cast<IAccessible*>(this);
        // The caller receives a reference of its own, to be given back with Release.
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override {
        // The count is kept in a local because the object, and its counter with it, may be gone by
        // the return.
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    STDMETHODIMP get_accParent(IDispatch** result) override {
        return answer(self(), result, [&](NodeId id, const Node& node) {
            // The window's node is the root of this tree, so its parent is the object that the
            // system provides for the window as a whole, title bar and borders included.
            if (id == WINDOW_NODE) {
                return ::AccessibleObjectFromWindow(model_->handle, static_cast<DWORD>(OBJID_WINDOW),
                                                    IID_IDispatch, reinterpret_cast<void**>(result));
            }
            *result = accessible_object(model_, node.parent).Detach();
            return S_OK;
        });
    }
    STDMETHODIMP get_accChildCount(long* result) override {
        return answer(self(), result, [&](NodeId, const Node& node) {
            *result = static_cast<long>(node.children.size());
            return S_OK;
        });
    }
    STDMETHODIMP get_accChild(VARIANT child, IDispatch** result) override {
        // Detach hands the reference over to the caller instead of releasing it here.
        return answer(child, result, [&](NodeId id, const Node&) {
            *result = accessible_object(model_, id).Detach();
            return S_OK;
        });
    }

    STDMETHODIMP get_accName(VARIANT child, BSTR* result) override {
        return answer(child, result, [&](NodeId id, const Node& node) {
            // The window's node has no widget to take a name from, so the title is read from the
            // window on each call.
            return give_text(id == WINDOW_NODE ? title_of(model_->handle) : to_wide(node.widget.name),
                             result);
        });
    }
    STDMETHODIMP get_accValue(VARIANT child, BSTR* result) override {
        return answer(child, result, [&](NodeId, const Node& node) {
            // Refused before the value is touched, so what the user typed in a secret field does
            // not reach a screen reader. The result stays null.
            if (node.widget.role == WidgetRole::SecretField) return E_ACCESSDENIED;
            return give_text(to_wide(node.widget.value), result);
        });
    }
    STDMETHODIMP get_accDescription(VARIANT child, BSTR* result) override {
        return answer(child, result, [&](NodeId, const Node& node) {
            return give_text(to_wide(node.widget.description), result);
        });
    }
    STDMETHODIMP get_accDefaultAction(VARIANT child, BSTR* result) override {
        return answer(child, result, [&](NodeId, const Node& node) {
            return give_text(to_wide(default_action(node.widget.role)), result);
        });
    }
    STDMETHODIMP get_accRole(VARIANT child, VARIANT* result) override {
        return answer(child, result, [&](NodeId id, const Node& node) {
            // The client role stands for the content of the window, as the frame around it belongs
            // to the system's object.
            return give_number(id == WINDOW_NODE ? ROLE_SYSTEM_CLIENT : accessible_role(node.widget.role),
                               result);
        });
    }
    STDMETHODIMP get_accState(VARIANT child, VARIANT* result) override {
        return answer(child, result, [&](NodeId id, const Node& node) {
            // The tree remembers its focus while another window has the keyboard, so both must
            // hold before a node counts as focused.
            const bool focused = has_keyboard() && id == model_->tree.focus();
            return give_number(accessible_state(node.widget) | (focused ? STATE_SYSTEM_FOCUSED : 0), result);
        });
    }
    STDMETHODIMP get_accFocus(VARIANT* result) override {
        return answer(self(), result, [&](NodeId, const Node&) {
            // S_FALSE with an empty result means that the focus is not within this object.
            return has_keyboard() ? give_if_within(model_->tree.focus(), result) : S_FALSE;
        });
    }

    STDMETHODIMP accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
        // The first of the four pointers is checked and cleared by answer, the others here, so
        // that a call that fails leaves zeros in all four.
        if (top == nullptr || width == nullptr || height == nullptr) return E_POINTER;
        *top = *width = *height = 0;
        return answer(child, left, [&](NodeId id, const Node& node) {
            const PixelBox& box = node.widget.box;
            RECT area{box.left, box.top, box.right, box.bottom};
            // Boxes of widgets are relative to the client area, and so is this one for the window
            // itself, which lets both take the same way to screen coordinates.
            if (id == WINDOW_NODE) ::GetClientRect(model_->handle, &area);
            POINT corner{area.left, area.top};
            ::ClientToScreen(model_->handle, &corner);
            *left = corner.x;
            *top = corner.y;
            *width = area.right - area.left;
            *height = area.bottom - area.top;
            return S_OK;
        });
    }
    STDMETHODIMP accHitTest(long x, long y, VARIANT* result) override {
        return answer(self(), result, [&](NodeId, const Node&) {
            POINT point{x, y};
            RECT inside{};
            ::ScreenToClient(model_->handle, &point);
            ::GetClientRect(model_->handle, &inside);
            // Tested first because node_at falls back to the window for a point without a widget,
            // which would claim points outside it as well.
            if (!::PtInRect(&inside, point)) return S_FALSE;
            return give_if_within(model_->tree.node_at(point.x, point.y), result);
        });
    }
    STDMETHODIMP accNavigate(long direction, VARIANT start, VARIANT* result) override {
        return answer(start, result, [&](NodeId id, const Node& node) {
            // The step starts from the child that was named, which need not be this object.
            const std::optional<NodeId> reached = neighbour(id, node, direction);
            return reached ? give_node(*reached, result) : S_FALSE;
        });
    }

    STDMETHODIMP accDoDefaultAction(VARIANT child) override {
        return with_node(child, [&](NodeId, const Node& node) {
            // A disabled widget is refused like one without an action, so a screen reader can do
            // no more than the user.
            if (default_action(node.widget.role).empty() || !node.widget.enabled)
                return DISP_E_MEMBERNOTFOUND;
            model_->window->activate(node.widget.id);
            return S_OK;
        });
    }
    STDMETHODIMP accSelect(long flags, VARIANT child) override {
        return with_node(child, [&](NodeId id, const Node& node) {
            // Moving the focus is the one kind of selection on offer. Other flags that come along
            // with it are ignored.
            if ((flags & SELFLAG_TAKEFOCUS) == 0 || id == WINDOW_NODE || !node.widget.focusable)
                return DISP_E_MEMBERNOTFOUND;
            model_->window->focus(node.widget.id);
            return S_OK;
        });
    }

    // Widgets have none of these, and cannot be written to.
    STDMETHODIMP get_accHelp(VARIANT /*child*/, BSTR* result) override { return unsupported(result); }
    STDMETHODIMP get_accHelpTopic(BSTR* file, VARIANT /*child*/, long* /*topic*/) override {
        return unsupported(file);
    }
    STDMETHODIMP get_accKeyboardShortcut(VARIANT /*child*/, BSTR* result) override {
        return unsupported(result);
    }
    STDMETHODIMP get_accSelection(VARIANT* result) override { return unsupported(result); }
    STDMETHODIMP put_accName(VARIANT /*child*/, BSTR /*name*/) override { return E_NOTIMPL; }
    STDMETHODIMP put_accValue(VARIANT /*child*/, BSTR /*value*/) override { return E_NOTIMPL; }

    // Screen readers call the methods above directly.
    STDMETHODIMP GetTypeInfoCount(UINT* count) override { return unsupported(count); }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** result) override { return unsupported(result); }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

private:
    ~AccessibleObject() { model_->objects.erase(id_); }

    // Clears the result where there is one, so that a caller that overlooks the error does not
    // read a stale value.
    template <class Out>
    static HRESULT unsupported(Out* result) {
        if (result != nullptr) *result = {};
        return DISP_E_MEMBERNOTFOUND;
    }

    /// Runs `action` on what `child` names: this node, one of its children by position, or any by its name.
    template <class Action>
    HRESULT with_node(const VARIANT& child, Action action) const {
        // The node is looked up anew on each call, since the tree may have been replaced since the
        // last one. A closed window and a vanished widget give the same error.
        const Node* own = model_->window != nullptr ? model_->tree.find(id_) : nullptr;
        if (own == nullptr) return CO_E_OBJNOTCONNECTED;
        // The comparison is safe for mixed signs: a negative name passes, where a plain one would
        // turn it into a huge position.
        if (child.vt != VT_I4 || std::cmp_greater(child.lVal, own->children.size())) return E_INVALIDARG;
        NodeId id = child.lVal;
        // Positions count from 1. With three children, 0 is this node, 1 is children[0], 3 is
        // children[2], and 4 has been refused above. A negative number is a node's name and is
        // used as it is.
        if (id >= 0) id = id == CHILDID_SELF ? id_ : own->children[id - 1];
        // A negative name may come from an earlier frame, so it can be missing from this tree.
        const Node* node = model_->tree.find(id);
        return node != nullptr ? action(id, *node) : E_INVALIDARG;
    }

    /// The same for a question, whose answer stays empty unless `action` gives one.
    template <class Out, class Action>
    HRESULT answer(const VARIANT& child, Out* result, Action action) const {
        // The result is emptied before the node is looked up, so it is also defined when the
        // object is disconnected or the child is invalid.
        if (result == nullptr) return E_POINTER;
        *result = {};
        return with_node(child, action);
    }

    [[nodiscard]] bool has_keyboard() const { return ::GetFocus() == model_->handle; }

    // Names the object itself as CHILDID_SELF and gives any other node as an object, with a
    // reference that the caller must release.
    HRESULT give_node(NodeId id, VARIANT* result) const {
        if (id == id_) return give_number(CHILDID_SELF, result);
        result->vt = VT_DISPATCH;
        result->pdispVal = accessible_object(model_, id).Detach();
        return S_OK;
    }

    HRESULT give_if_within(NodeId id, VARIANT* result) const {
        // The window contains all nodes, even those inside a dialog; another node contains itself
        // and its direct children. The name must be in the tree, as find is not checked here;
        // focus and node_at give such names.
        const bool within = id_ == WINDOW_NODE || id == id_ || model_->tree.find(id)->parent == id_;
        return within ? give_node(id, result) : S_FALSE;
    }

    [[nodiscard]] std::optional<NodeId> neighbour(NodeId id, const Node& node, long direction) const {
        // The first and last child are sought below the node, the other directions among its
        // siblings.
        if (direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD) {
            if (node.children.empty()) return std::nullopt;
            return direction == NAVDIR_FIRSTCHILD ? node.children.front() : node.children.back();
        }
        const std::vector<NodeId>& siblings = model_->tree.find(node.parent)->children;
        const auto place = std::ranges::find(siblings, id);
        // The window's node is its own parent and not among its own children, so it ends here
        // without a neighbour.
        if (place == siblings.end()) return std::nullopt;
        // There is no wrapping around: the last sibling has no next one, and the first no previous
        // one.
        if (direction == NAVDIR_NEXT && place + 1 != siblings.end()) return place[1];
        if (direction == NAVDIR_PREVIOUS && place != siblings.begin()) return place[-1];
        return std::nullopt;
    }

    // Shared, so that the model outlives the window for as long as a screen reader holds an
    // object.
    std::shared_ptr<AccessibleModel> model_;
    NodeId id_;
    // Starts at zero because the ComPtr that first receives the object adds the first reference.
    std::atomic<ULONG> references_ = 0;
};
#pragma clang diagnostic pop

}  // namespace

ComPtr<IAccessible> accessible_object(const std::shared_ptr<AccessibleModel>& model, NodeId node) {
    // The ComPtr adds a reference in either case. A new object enters itself into the list, so the
    // next request for this node finds it.
    const auto held = model->objects.find(node);
    return held != model->objects.end() ? held->second : new AccessibleObject(model, node);
}

long accessible_state(const AccessibleWidget& widget) {
    using enum WidgetRole;
    const WidgetRole role = widget.role;
    // These roles are selected rather than checked, which decides the flag for widget.selected
    // below. A selected tab gets SELECTED, a ticked checkbox CHECKED.
    const bool selectable = role == Tab || role == ListItem || role == TreeItem;
    long state = 0;
    if (!widget.enabled) state |= STATE_SYSTEM_UNAVAILABLE;
    if (!widget.in_view) state |= STATE_SYSTEM_OFFSCREEN;
    if (widget.focusable) state |= STATE_SYSTEM_FOCUSABLE;
    if (selectable) state |= STATE_SYSTEM_SELECTABLE;
    if (widget.selected) state |= selectable ? STATE_SYSTEM_SELECTED : STATE_SYSTEM_CHECKED;
    // Has three cases: no value for a widget that cannot expand, which gets neither flag, and
    // otherwise true or false for open or closed.
    if (widget.expanded) state |= *widget.expanded ? STATE_SYSTEM_EXPANDED : STATE_SYSTEM_COLLAPSED;
    if (role == SecretField) state |= STATE_SYSTEM_PROTECTED;
    if (role == Label || role == Heading) state |= STATE_SYSTEM_READONLY;
    if (role == MenuTitle || role == Combo) state |= STATE_SYSTEM_HASPOPUP;
    return state;
}

}  // namespace brisvane::platform
