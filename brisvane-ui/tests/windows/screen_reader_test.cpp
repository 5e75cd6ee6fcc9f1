/*
 * Checks the accessibility tree that a window offers to IAccessible clients such as screen
 * readers. The fixture is both the test and the application whose frame() draws a small form. A
 * test passes a client to read(), which runs it on another thread while the driver turns the
 * window's loop on this one. The client finds widgets by name, reads their properties or acts on
 * them, and the test then looks at the flags that frame() has set.
 */
#include <windows.h>

#include <atomic>
#include <cmath>
#include <thread>

#include <gtest/gtest.h>
#include <oleacc.h>
#include <wrl/client.h>

#include "brisvane/ui/testing/driver.hpp"
#include "brisvane/ui/widgets.hpp"

namespace brisvane::ui {
namespace {

using Microsoft::WRL::ComPtr;
using Object = ComPtr<IAccessible>;

VARIANT child(long id = CHILDID_SELF) {
    VARIANT variant{};
    variant.vt = VT_I4;
    variant.lVal = id;
    return variant;
}

// Takes any getter shaped like get_accName, such as get_accValue. A property that is missing and
// one that is empty both come back as an empty string.
std::wstring text_of(const Object& object, decltype(&IAccessible::get_accName) getter) {
    BSTR text = nullptr;
    (object.Get()->*getter)(child(), &text);
    // A std::wstring cannot be built from a null pointer, although null is a valid empty BSTR. The
    // copy has to be made before the string is freed.
    std::wstring copy = text != nullptr ? text : L"";
    ::SysFreeString(text);
    return copy;
}

// The variant starts zeroed, so a getter that fills in nothing reads as 0.
long number_of(const Object& object, decltype(&IAccessible::get_accRole) getter) {
    VARIANT number{};
    (object.Get()->*getter)(child(), &number);
    return number.lVal;
}

// Gives a null object when the call fails, so callers can test for a child that does not exist.
Object child_of(const Object& parent, long id) {
    ComPtr<IDispatch> found;
    Object object;
    if (SUCCEEDED(parent->get_accChild(child(id), &found))) found.As(&object);
    return object;
}

// Looks at direct children only, by their ids from the count down to 1. Where two children share a
// name, the one with the higher id is found.
Object child_named(const Object& parent, std::wstring_view name) {
    long count = 0;
    parent->get_accChildCount(&count);
    for (long position = count; position > 0; --position) {
        Object object = child_of(parent, position);
        if (object && text_of(object, &IAccessible::get_accName) == name) return object;
    }
    return nullptr;
}

class ScreenReaderTest : public ::testing::Test, public Application {
protected:
    // A fatal failure here keeps the test body from running, so no test uses a null handle.
    void SetUp() override {
        ASSERT_TRUE(driver.desktop().open_window(1, {.title = "Form"}));
        driver.attach(*this);
        handle = static_cast<HWND>(driver.window().native_handle());
    }

    void frame(Ui& ui) override {
        text_field(ui, host, {.label = "ホスト"});
        secret_field(ui, password, {.label = "Password"});
        checkbox(ui, "Log", log);
        button(ui, "Delete", {.enabled = false});
        // A click is reported for a single frame, so it is latched: the question stays open in
        // later frames until modal() returns true.
        asking |= button(ui, "Connect").clicked;
        if (!asking) return;
        asking = !modal(ui, "question", {.title = "Unknown key"}, [&] {
            label(ui, "Trust it?");
            accepted |= button(ui, "Accept", {.pointer_only = true}).clicked;
        });
    }

    /// Runs `client` on a thread and in an apartment of its own, while the window's loop turns.
    void read(const std::function<void(const Object& window)>& client) {
        // Declared before the thread, whose destructor joins, so the flag outlives the thread that
        // writes to it even when the wait below fails.
        std::atomic<bool> done = false;
        const std::jthread thread([&, repainter = driver.desktop().repainter()] {
            ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
            Object window;
            EXPECT_EQ(
                ::AccessibleObjectFromWindow(handle, static_cast<DWORD>(OBJID_CLIENT), IID_PPV_ARGS(&window)),
                S_OK);
            if (window) client(window);
            // Interface pointers must be released before CoUninitialize closes the apartment that
            // they belong to.
            window.Reset();
            ::CoUninitialize();
            done = true;
            repainter.repaint_all();
        });
        ASSERT_TRUE(driver.wait_until([&] { return done.load(); }));
        // The tests read `asking` and `accepted` as soon as this returns, so the effects of the
        // client's calls must have reached frame() by then.
        driver.settle();
    }

    testing::Driver driver{DesktopOptions{}};
    HWND handle = nullptr;
    std::string host = "example.org";
    Secret password{"hunter2"};
    bool log = true;
    bool asking = false;
    bool accepted = false;
};

TEST_F(ScreenReaderTest, ReadsRolesStatesValuesAndPlacesButNoSecret) {
    const Rect button = driver.get("Connect").rect;
    // accLocation and accHitTest work in screen coordinates, so the corner is rounded to pixels
    // and moved out of the window's own.
    POINT corner{std::lround(button.left), std::lround(button.top)};
    ::ClientToScreen(handle, &corner);

    read([&](const Object& window) {
        EXPECT_EQ(text_of(window, &IAccessible::get_accName), L"Form");
        // States are compared for equality, so an extra bit fails too: the disabled button must be
        // unavailable and not focusable.
        const struct {
            std::wstring name;
            long role;
            long state;
            std::wstring value;
        } expected[] = {
            {L"ホスト", ROLE_SYSTEM_TEXT, STATE_SYSTEM_FOCUSABLE, L"example.org"},
            {L"Password", ROLE_SYSTEM_TEXT, STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_PROTECTED, L""},
            {L"Log", ROLE_SYSTEM_CHECKBUTTON, STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_CHECKED, L""},
            {L"Delete", ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_UNAVAILABLE, L""},
        };
        for (const auto& [name, role, state, value] : expected) {
            const Object object = child_named(window, name);
            ASSERT_TRUE(object) << name;
            EXPECT_EQ(number_of(object, &IAccessible::get_accRole), role) << name;
            EXPECT_EQ(number_of(object, &IAccessible::get_accState), state) << name;
            EXPECT_EQ(text_of(object, &IAccessible::get_accValue), value) << name;
        }

        RECT place{};
        // accLocation returns a width and a height in its last two arguments, so place.right and
        // place.bottom are no edges here, and just the corner is compared.
        child_named(window, L"Connect")
            ->accLocation(&place.left, &place.top, &place.right, &place.bottom, child());
        EXPECT_EQ(place.left, corner.x);
        EXPECT_EQ(place.top, corner.y);
        VARIANT hit{};
        ASSERT_EQ(window->accHitTest(corner.x + 2, corner.y + 2, &hit), S_OK);
        ASSERT_EQ(hit.vt, VT_DISPATCH);
        Object under_pointer;
        // QueryInterface takes a reference of its own, so the variant can be cleared before the
        // object is used.
        hit.pdispVal->QueryInterface(IID_PPV_ARGS(&under_pointer));
        ::VariantClear(&hit);
        EXPECT_EQ(text_of(under_pointer, &IAccessible::get_accName), L"Connect");
        EXPECT_FALSE(child_of(window, 1000));
    });
}

TEST_F(ScreenReaderTest, ADialogHoldsItsContentHidesTheRestAndKeepsAcceptForThePointer) {
    read([](const Object& window) {
        EXPECT_EQ(child_named(window, L"Connect")->accDoDefaultAction(child()), S_OK);
    });
    ASSERT_TRUE(asking);

    read([](const Object& window) {
        EXPECT_FALSE(child_named(window, L"Connect"));
        const Object dialog = child_named(window, L"Unknown key");
        ASSERT_TRUE(dialog);
        EXPECT_EQ(number_of(dialog, &IAccessible::get_accRole), ROLE_SYSTEM_DIALOG);
        EXPECT_TRUE(child_named(dialog, L"Trust it?"));
        // The call's result is left open. What counts is that `accepted` stays false after the
        // client has gone.
        child_named(dialog, L"Accept")->accDoDefaultAction(child());
    });
    EXPECT_FALSE(accepted);
}

TEST_F(ScreenReaderTest, AnnouncesTheWidgetThatTakesTheFocus) {
    // Static because a hook procedure is a plain function pointer, so its lambda can capture
    // nothing.
    static std::optional<long> announced;
    const HWINEVENTHOOK hook = ::SetWinEventHook(
        EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr,
        [](HWINEVENTHOOK, DWORD, HWND, LONG, LONG id, DWORD, DWORD) {
            // The window itself also reports focus, as CHILDID_SELF. Just an event that names a
            // child is of interest.
            if (id != CHILDID_SELF) announced = id;
        },
        ::GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    ::SetFocus(handle);

    read([](const Object& window) {
        EXPECT_EQ(child_named(window, L"Log")->accSelect(SELFLAG_TAKEFOCUS, child()), S_OK);
    });
    // Out-of-context events arrive through the message loop of the thread that set the hook, so
    // the loop must turn before the hook is removed.
    ASSERT_TRUE(driver.wait_until([] { return announced.has_value(); }));
    ::UnhookWinEvent(hook);

    read([](const Object& window) {
        const Object focused = child_of(window, *announced);
        ASSERT_TRUE(focused);
        EXPECT_EQ(text_of(focused, &IAccessible::get_accName), L"Log");
        EXPECT_TRUE(number_of(focused, &IAccessible::get_accState) & STATE_SYSTEM_FOCUSED);
    });
}

}  // namespace
}  // namespace brisvane::ui
