#pragma once

#include "brisvane/platform/screen_reader.hpp"
#include "brisvane/ui/window.hpp"

namespace brisvane::ui::detail {

/// A window's widget records as screen readers get them: in pixels, and without those behind a dialog.
class AccessibleWidgets final : public platform::AccessibleWindow {
public:
    explicit AccessibleWidgets(Window& window) : window_(&window) {}

    [[nodiscard]] std::vector<platform::AccessibleWidget> accessible_widgets() const override;
    void activate(std::uint64_t widget) override;
    void focus(std::uint64_t widget) override;

private:
    [[nodiscard]] Id id_of(std::uint64_t widget) const;

    Window* window_;
};

}  // namespace brisvane::ui::detail
