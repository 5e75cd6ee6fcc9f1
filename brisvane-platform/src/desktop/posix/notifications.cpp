#include "desktop/notifications.hpp"

#include "desktop/posix/session_bus.hpp"

namespace brisvane::platform {
namespace {

constexpr const char* SERVICE = "org.freedesktop.Notifications";
constexpr std::uint32_t REPLACES_NONE = 0;
constexpr std::int32_t USUAL_DURATION = -1;

BusMessage service_call(const char* method) {
    return BusMessage(
        dbus_message_new_method_call(SERVICE, "/org/freedesktop/Notifications", SERVICE, method));
}

/// A service that does not say is taken to, so that a file's name can never become a link or a picture.
bool reads_markup(SessionBus& bus) {
    const BusMessage reply = bus.call(service_call("GetCapabilities"));
    std::optional<BusReader> capabilities = reply ? BusReader(reply).container() : std::nullopt;
    if (!capabilities) return true;
    while (const auto capability = capabilities->text()) {
        if (capability == "body-markup") return true;
    }
    return false;
}

}  // namespace

Result<void, std::string> register_sender(const NotificationSender& /*sender*/) {
    return {};
}

void unregister_sender(const NotificationSender& /*sender*/) {}

void show_notification(const Notification& notification) {
    std::optional<SessionBus> bus = SessionBus::connect();
    if (!bus) return;
    const std::string no_icon;
    const BusMessage message = service_call("Notify");
    BusWriter(message)
        .text(notification.sender.application_name)
        .uint32(REPLACES_NONE)
        .text(no_icon)
        .text(notification.title)
        .text(reads_markup(*bus) ? escape_markup(notification.body) : notification.body)
        .array("s")
        .array("{sv}")
        .int32(USUAL_DURATION);
    bus->call(message);
}

}  // namespace brisvane::platform
