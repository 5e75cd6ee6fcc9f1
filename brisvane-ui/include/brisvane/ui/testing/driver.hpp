#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "brisvane/ui/ui.hpp"

namespace brisvane::ui::testing {

/// Names a widget by its whole label: `"Save"`, `{"Port", Role::NumberField}`, or `{"Remove", 1}` for the
/// second. Widgets behind a dialog do not count, nor labels if a control has the same name; those of an
/// open menu come first.
struct Target {
    // NOLINTBEGIN(google-explicit-constructor): a label is a target
    Target(const char* name) : label(name) {}
    Target(std::string name) : label(std::move(name)) {}
    Target(std::string_view name) : label(name) {}
    // NOLINTEND(google-explicit-constructor)
    Target(std::string_view name, std::size_t nth) : label(name), index(nth) {}
    Target(std::string_view name, Role kind, std::size_t nth = 0) : label(name), role(kind), index(nth) {}

    std::string label;
    std::optional<Role> role;
    std::size_t index = 0;
};

/// Runs real windows in the test's own thread and uses them as a person would. Each action waits for its
/// widget, scrolls it into view, and returns when the frames that follow have run. An action that cannot
/// be done fails the test, listing what the window shows.
///
///     Driver driver([&](Ui& ui) { saved |= draw_editor(ui, profile); });
///     driver.fill("Host", "example.org");
///     driver.click("Save");
class Driver {
public:
    /// No window yet: make the application with `desktop()`, then `attach` it.
    explicit Driver(DesktopOptions options = {.offscreen = true});
    /// One offscreen window that shows `screen`.
    explicit Driver(std::function<void(Ui&)> screen, Size size = {900, 600});
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;
    ~Driver();

    [[nodiscard]] Desktop& desktop() { return *desktop_; }
    /// Runs the first frames. The application must live as long as the driver is used.
    void attach(Application& application);
    /// False once the application has quit or closed its last window.
    [[nodiscard]] bool running() const { return running_; }

    /// The window that is acted on: the one last chosen while it is open, otherwise the oldest.
    [[nodiscard]] Window& window();
    /// Chooses a window and gives it the keyboard.
    void use_window(WindowId id);

    /// Runs frames of all windows: after the test changed what they show.
    void settle();
    /// Runs the event loop until `condition` holds; false if it never does.
    [[nodiscard]] bool wait_until(const std::function<bool()>& condition);
    /// Waits until `shows(text)`, or until it no longer does; fails the test otherwise.
    bool wait_for(std::string_view text);
    bool wait_until_gone(std::string_view text);

    /// Whether some widget's label or value contains `text` now.
    [[nodiscard]] bool shows(std::string_view text);
    /// The widget as it is now, if it is there.
    [[nodiscard]] std::optional<WidgetRecord> find(const Target& target);
    /// Waits for the widget.
    WidgetRecord get(const Target& target);
    /// The labels of all widgets of a role that are not behind a dialog, in drawing order.
    [[nodiscard]] std::vector<std::string> labels(Role role);
    /// One line for each widget.
    [[nodiscard]] std::string describe_window();

    void click(const Target& target, Modifiers modifiers = PLAIN);
    void double_click(const Target& target);
    void right_click(const Target& target);
    void middle_click(const Target& target);
    void hover(const Target& target);
    /// Clicks a menu title or a drop-down list, and then an entry.
    void choose(const Target& opener, const Target& entry);
    void drag(const Target& from, const Target& to, Modifiers modifiers = PLAIN);
    /// `to` may lie outside the window.
    void drag(Point from, Point to, Modifiers modifiers = PLAIN);

    void click_at(Point position, PointerButton button = PointerButton::Primary, Modifiers modifiers = PLAIN);
    void move_pointer(Point position);
    void press_button(PointerButton button = PointerButton::Primary, Modifiers modifiers = PLAIN,
                      int clicks = 1);
    void release_button(PointerButton button = PointerButton::Primary, Modifiers modifiers = PLAIN,
                        int clicks = 1);
    /// Turns the wheel where the pointer is. Positive is away from the user.
    void wheel(float notches, Modifiers modifiers = PLAIN);

    /// Presses and releases a key. Letters and Space type their character, unless Ctrl or Alt is held.
    void press(Key key, Modifiers modifiers = PLAIN);
    /// One key press for each character; "\n" is Enter and "\t" is Tab.
    void type(std::string_view text);
    /// Clicks a field and replaces its content.
    void fill(const Target& field, std::string_view text);
    void drop_files(std::vector<Path> paths, Modifiers modifiers = PLAIN);
    /// Presses the window's close button.
    void request_close();
    /// Any other event.
    void send(Event event);

    void resize(Size size);
    void set_scale(float scale);
    [[nodiscard]] Color pixel(Point position);
    /// Writes the window as a PNG file.
    void save_screenshot(const Path& path);

private:
    std::optional<Point> reach(const Target& target);
    void click_target(const Target& target, PointerButton button, Modifiers modifiers, int clicks);
    void report(std::string_view problem);

    std::unique_ptr<Desktop> desktop_;
    std::unique_ptr<Application> own_application_;
    Application* application_ = nullptr;
    std::optional<WindowId> chosen_window_;
    Point pointer_;
    bool running_ = true;
    bool failed_ = false;
};

}  // namespace brisvane::ui::testing
