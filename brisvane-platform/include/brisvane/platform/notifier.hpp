#pragma once

#include <string>
#include <string_view>

#include "brisvane/base/result.hpp"

namespace brisvane::platform {

/// Shows notifications on the desktop.
class Notifier {
public:
    virtual ~Notifier() = default;

    /// Tells the system the name to show with this user's notifications. The error is the system's text.
    virtual Result<void, std::string> register_app_user_model_id() = 0;
    /// Takes that back, even if an earlier run did it.
    virtual void remove_app_user_model_id() = 0;
    /// Returns at once and reports no failure. Both texts are shown literally.
    virtual void notify_desktop(std::string_view title, std::string_view body) = 0;
};

/// Who a notification is from.
struct NotificationSender {
    /// In reverse-domain form.
    std::string application_id;
    std::string application_name;
};

/// Toasts on Windows, where the registration is a registry key. Elsewhere the notification service of the
/// session bus, which needs none.
class SystemNotifier final : public Notifier {
public:
    explicit SystemNotifier(NotificationSender sender) : sender_(std::move(sender)) {}

    Result<void, std::string> register_app_user_model_id() override;
    void remove_app_user_model_id() override;
    /// Registers first, unless that has been done in this run.
    void notify_desktop(std::string_view title, std::string_view body) override;

private:
    NotificationSender sender_;
    bool registered_ = false;
};

}  // namespace brisvane::platform
