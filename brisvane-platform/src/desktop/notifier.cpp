#include <system_error>
#include <thread>
#include <tuple>

#include <pthread.h>

#include "brisvane/base/sanitize.hpp"
#include "brisvane/base/utf8.hpp"
#include "desktop/notifications.hpp"

namespace brisvane::platform {

Result<void, std::string> SystemNotifier::register_app_user_model_id() {
    BRISVANE_TRY(register_sender(sender_));
    registered_ = true;
    return {};
}

void SystemNotifier::remove_app_user_model_id() {
    registered_ = false;
    unregister_sender(sender_);
}

void SystemNotifier::notify_desktop(std::string_view title, std::string_view body) {
    if (!registered_) std::ignore = register_app_user_model_id();
    // File names and tab titles come from servers.
    Notification notification{sender_, sanitize_remote_line(title), sanitize_remote_text(body)};
    try {
        std::thread([notification = std::move(notification)] {
            ::pthread_setname_np(::pthread_self(), "brisvane-notify");
            show_notification(notification);
        }).detach();
    } catch (const std::system_error&) {
        return;  // Without a thread there is no notification; nothing depends on one.
    }
}

std::string escape_markup(std::string_view text) {
    std::string escaped;
    for (const char32_t character : Characters(text)) {
        switch (character) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            // XML has no way to write these two.
            case 0xFFFE:
            case 0xFFFF: escaped += "\uFFFD"; break;
            default: append_utf8(escaped, character);
        }
    }
    return escaped;
}

}  // namespace brisvane::platform
