#pragma once

// What `SystemNotifier` needs of each system.

#include "brisvane/platform/notifier.hpp"

namespace brisvane::platform {

struct Notification {
    NotificationSender sender;
    /// Both are valid UTF-8 without control characters other than TAB and LF.
    std::string title;
    std::string body;
};

Result<void, std::string> register_sender(const NotificationSender& sender);
void unregister_sender(const NotificationSender& sender);

/// Blocks until the system has the notification or has refused it.
void show_notification(const Notification& notification);

/// The text as the content of an XML element.
std::string escape_markup(std::string_view text);

}  // namespace brisvane::platform
