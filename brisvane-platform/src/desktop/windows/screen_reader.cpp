#include "brisvane/platform/screen_reader.hpp"

#include <utility>

#include "desktop/windows/accessible_object.hpp"
// It needs the types of <windows.h>.
#include <commctrl.h>

namespace brisvane::platform {
namespace {

constexpr UINT_PTR SUBCLASS_ID = 1;

class AccessibleBridge final : public ScreenReaderBridge {
public:
    AccessibleBridge(HWND handle, AccessibleWindow& window)
        : model_(std::make_shared<AccessibleModel>(AccessibleModel{handle, &window})) {
        ::SetWindowSubclass(handle, on_message, SUBCLASS_ID, reinterpret_cast<DWORD_PTR>(this));
    }
    AccessibleBridge(const AccessibleBridge&) = delete;
    AccessibleBridge& operator=(const AccessibleBridge&) = delete;
    ~AccessibleBridge() override {
        ::RemoveWindowSubclass(model_->handle, on_message, SUBCLASS_ID);
        model_->window = nullptr;
    }

    void update() override {
        if (!apartment_) return;
        const AccessibleTree before = take_frame();
        announce_dialogs(before);
        announce_focus(before);
    }

private:
    static LRESULT CALLBACK on_message(HWND handle, UINT message, WPARAM wparam, LPARAM lparam,
                                       UINT_PTR /*id*/, DWORD_PTR data) {
        auto& bridge = *reinterpret_cast<AccessibleBridge*>(data);  // NOLINT(performance-no-int-to-ptr)
        if (message == WM_GETOBJECT && static_cast<LONG>(lparam) == OBJID_CLIENT) return bridge.serve(wparam);
        // The system announces only the window as a whole.
        if (message == WM_SETFOCUS) bridge.announced_focus_ = WINDOW_NODE;
        return ::DefSubclassProc(handle, message, wparam, lparam);
    }

    LRESULT serve(WPARAM request) {
        if (!apartment_) {
            apartment_.emplace(COINIT_APARTMENTTHREADED);
            take_frame();
        }
        return ::LresultFromObject(__uuidof(IAccessible), request,
                                   accessible_object(model_, WINDOW_NODE).Get());
    }

    /// Returns the tree that it replaces.
    AccessibleTree take_frame() {
        return std::exchange(model_->tree, model_->tree.followed_by(model_->window->accessible_widgets()));
    }

    void announce(DWORD event, NodeId node) const {
        ::NotifyWinEvent(event, model_->handle, OBJID_CLIENT, node);
    }

    void announce_dialogs(const AccessibleTree& before) const {
        for (const auto& [id, node] : model_->tree.nodes()) {
            if (node.widget.role == WidgetRole::Dialog && before.find(id) == nullptr)
                announce(EVENT_SYSTEM_DIALOGSTART, id);
        }
    }

    // Only the focused widget's changes are told: those of a progress bar would drown everything else.
    void announce_focus(const AccessibleTree& before) {
        if (::GetFocus() != model_->handle) return;
        const NodeId focus = model_->tree.focus();
        if (std::exchange(announced_focus_, focus) != focus) {
            announce(EVENT_OBJECT_FOCUS, focus);
        } else if (const AccessibleTree::Node* old = before.find(focus)) {
            const AccessibleWidget& now = model_->tree.find(focus)->widget;
            if (now.name != old->widget.name) announce(EVENT_OBJECT_NAMECHANGE, focus);
            if (now.value != old->widget.value) announce(EVENT_OBJECT_VALUECHANGE, focus);
            if (accessible_state(now) != accessible_state(old->widget))
                announce(EVENT_OBJECT_STATECHANGE, focus);
        }
    }

    /// Entered when the first screen reader asks. It brings their calls to the window's thread.
    std::optional<ComApartment> apartment_;
    std::shared_ptr<AccessibleModel> model_;
    NodeId announced_focus_ = WINDOW_NODE;
};

}  // namespace

std::unique_ptr<ScreenReaderBridge> open_screen_reader_bridge(void* native_window, AccessibleWindow& window) {
    if (native_window == nullptr) return nullptr;
    return std::make_unique<AccessibleBridge>(static_cast<HWND>(native_window), window);
}

}  // namespace brisvane::platform
