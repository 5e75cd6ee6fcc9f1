#include "desktop/notifications.hpp"

#include <fmt/core.h>
#include <roapi.h>
#include <winstring.h>

#include "desktop/windows/com.hpp"

namespace brisvane::platform {

// MinGW-w64 has no headers for toasts. These are the first methods of each interface, up to the one that is
// called. In an unnamed namespace the compiler would conclude that nothing implements them.
namespace toast {

// NOLINTBEGIN(readability-identifier-naming): the system's own names
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wnon-virtual-dtor"
struct XmlLoader : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE LoadXml(HSTRING xml) = 0;
};
struct Factory : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE CreateToastNotification(IInspectable* document,
                                                              IInspectable** toast) = 0;
};
struct Notifier : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE Show(IInspectable* toast) = 0;
};
struct Manager : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE CreateToastNotifier(Notifier** notifier) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateToastNotifierWithId(HSTRING application_id,
                                                                Notifier** notifier) = 0;
};
#pragma clang diagnostic pop
// NOLINTEND(readability-identifier-naming)

constexpr IID XML_DOCUMENT_ID{0xF7F3A506, 0x1E87, 0x42D6, {0xBC, 0xFB, 0xB8, 0xC8, 0x09, 0xFA, 0x54, 0x94}};
constexpr IID XML_LOADER_ID{0x6CD0E74E, 0xEE65, 0x4489, {0x9E, 0xBF, 0xCA, 0x43, 0xE8, 0x7B, 0xA6, 0x37}};
constexpr IID FACTORY_ID{0x04124B20, 0x82C6, 0x4229, {0xB1, 0x09, 0xFD, 0x9E, 0xD4, 0x66, 0x2B, 0x53}};
constexpr IID MANAGER_ID{0x50AC103F, 0xD235, 0x4598, {0xBB, 0xEF, 0x98, 0xFE, 0x4D, 0x1A, 0x3A, 0xD4}};

}  // namespace toast

namespace {

/// A string of the Windows Runtime.
class RuntimeString {
public:
    explicit RuntimeString(std::string_view text) {
        const std::wstring wide = to_wide(text);
        ::WindowsCreateString(wide.c_str(), static_cast<UINT32>(wide.size()), &handle_);
    }
    RuntimeString(const RuntimeString&) = delete;
    RuntimeString& operator=(const RuntimeString&) = delete;
    ~RuntimeString() { ::WindowsDeleteString(handle_); }

    [[nodiscard]] HSTRING get() const { return handle_; }

private:
    HSTRING handle_ = nullptr;
};

template <class Interface>
void** untyped(ComPtr<Interface>& pointer) {
    return reinterpret_cast<void**>(pointer.GetAddressOf());
}

template <class Interface>
ComPtr<Interface> activation_factory(std::string_view class_name, const IID& id) {
    ComPtr<Interface> factory;
    ::RoGetActivationFactory(RuntimeString(class_name).get(), id, untyped(factory));
    return factory;
}

ComPtr<IInspectable> toast_document(const Notification& notification) {
    const std::string xml = fmt::format(
        R"(<toast><visual><binding template="ToastGeneric"><text>{}</text><text>{}</text></binding></visual></toast>)",
        escape_markup(notification.title), escape_markup(notification.body));
    ComPtr<IInspectable> instance;
    ComPtr<toast::XmlLoader> loader;
    ComPtr<IInspectable> document;
    if (SUCCEEDED(::RoActivateInstance(RuntimeString("Windows.Data.Xml.Dom.XmlDocument").get(), &instance)) &&
        SUCCEEDED(instance->QueryInterface(toast::XML_LOADER_ID, untyped(loader))) &&
        SUCCEEDED(loader->LoadXml(RuntimeString(xml).get()))) {
        instance->QueryInterface(toast::XML_DOCUMENT_ID, untyped(document));
    }
    return document;
}

void show_toast(const Notification& notification) {
    const ComPtr<IInspectable> document = toast_document(notification);
    const auto factory =
        activation_factory<toast::Factory>("Windows.UI.Notifications.ToastNotification", toast::FACTORY_ID);
    const auto manager = activation_factory<toast::Manager>(
        "Windows.UI.Notifications.ToastNotificationManager", toast::MANAGER_ID);
    if (!document || !factory || !manager) return;

    const RuntimeString sender(notification.sender.application_id);
    ComPtr<IInspectable> created;
    ComPtr<toast::Notifier> notifier;
    if (SUCCEEDED(factory->CreateToastNotification(document.Get(), &created)) &&
        SUCCEEDED(manager->CreateToastNotifierWithId(sender.get(), &notifier))) {
        notifier->Show(created.Get());
    }
}

std::wstring registry_key_of(const NotificationSender& sender) {
    return LR"(Software\Classes\AppUserModelId\)" + to_wide(sender.application_id);
}

}  // namespace

Result<void, std::string> register_sender(const NotificationSender& sender) {
    HKEY key = nullptr;
    LSTATUS status = ::RegCreateKeyExW(HKEY_CURRENT_USER, registry_key_of(sender).c_str(), 0, nullptr,
                                       REG_OPTION_NON_VOLATILE, KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY,
                                       nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS) return fail(IoError::from_os(status).message);
    // A key created for a value that could not be written stays; the next registration uses it.
    const std::wstring name = to_wide(sender.application_name);
    status = ::RegSetValueExW(key, L"DisplayName", 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                              static_cast<DWORD>((name.size() + 1) * sizeof(wchar_t)));
    ::RegCloseKey(key);
    if (status != ERROR_SUCCESS) return fail(IoError::from_os(status).message);
    return {};
}

void unregister_sender(const NotificationSender& sender) {
    // Without an identifier the key would be the one that holds every program's.
    if (!sender.application_id.empty()) ::RegDeleteTreeW(HKEY_CURRENT_USER, registry_key_of(sender).c_str());
}

void show_notification(const Notification& notification) {
    // The system may still be delivering the toast when this thread is gone, so the apartment stays.
    CO_MTA_USAGE_COOKIE never_returned{};
    if (SUCCEEDED(::CoIncrementMTAUsage(&never_returned))) show_toast(notification);
}

}  // namespace brisvane::platform
