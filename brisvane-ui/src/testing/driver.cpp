/*
 * Plays the user in tests of an interface. It finds widgets by label in the records of the last
 * frame, posts input events to the window, and runs the desktop's loop in between until the
 * effects have settled. Lookups wait for a while, since an application may need time to respond.
 * Failures are reported to GoogleTest without stopping the test. Once the application has ended,
 * running_ is false and further input is dropped.
 */
#include "brisvane/ui/testing/driver.hpp"

#include <algorithm>
#include <array>
#include <fstream>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <png.h>

#include "brisvane/base/utf8.hpp"
#include "brisvane/testing/wait.hpp"

namespace brisvane::ui::testing {
namespace {

constexpr std::chrono::milliseconds POLL_INTERVAL{5};
/// A frame of one window can ask for a frame of another.
constexpr int SETTLING_ROUNDS = 3;

// Indexed by the number of the role, so the names must stand in the order of the enum. The
// assertion below checks the count alone.
constexpr std::array ROLE_NAMES{
    "Label",       "Heading",   "Button",      "Checkbox",    "Radio",    "Combo",    "Slider",
    "NumberField", "TextField", "SecretField", "ProgressBar", "Tab",      "ListItem", "TreeItem",
    "MenuTitle",   "MenuItem",  "Dialog",      "Tooltip",     "Terminal", "Image",    "Other"};
static_assert(ROLE_NAMES.size() == static_cast<std::size_t>(Role::Other) + 1);

// Lets a plain function serve as the application for tests that need one screen and no state of
// their own.
class SingleScreen final : public Application {
public:
    explicit SingleScreen(std::function<void(Ui&)> screen) : screen_(std::move(screen)) {}
    void frame(Ui& ui) override { screen_(ui); }

private:
    std::function<void(Ui&)> screen_;
};

/// Among widgets of one name, only those of the highest rank count.
int rank(Role role) {
    // With a label, a button and a menu item all called "Copy", a search without a role finds the
    // menu item; without the menu item it finds the button.
    if (role == Role::MenuItem) return 2;
    return role == Role::Label || role == Role::Heading || role == Role::Dialog || role == Role::Tooltip ? 0
                                                                                                         : 1;
}

// Relies on the letter keys having consecutive values: 'c' counted from 'a' is Key::A + 2.
Key letter_key(char32_t letter, char32_t first) {
    return static_cast<Key>(static_cast<char32_t>(Key::A) + letter - first);
}

// Builds the key press that would enter this character. Enter and Tab carry no text, and
// characters outside the letters and the space, such as a digit, carry text but leave the key at
// its default.
KeyEvent press_for(char32_t character) {
    if (character == '\n') return {.key = Key::Enter};
    if (character == '\t') return {.key = Key::Tab};
    KeyEvent press{.character = character};
    append_utf8(press.text, character);
    if (character == ' ') press.key = Key::Space;
    if (character >= 'a' && character <= 'z') press.key = letter_key(character, 'a');
    if (character >= 'A' && character <= 'Z') {
        press.key = letter_key(character, 'A');
        press.modifiers = SHIFT;
    }
    return press;
}

}  // namespace

// Opens the desktop alone. A window and attach() have to follow before input can be sent, because
// settle() needs an application to run.
Driver::Driver(DesktopOptions options) {
    auto desktop = Desktop::open(std::move(options));
    if (!desktop) fatal(desktop.error());
    desktop_ = std::move(*desktop);
}

// The window is opened before attach(), which already runs frames and so shows the screen for the
// first time.
Driver::Driver(std::function<void(Ui&)> screen, Size size) : Driver() {
    own_application_ = std::make_unique<SingleScreen>(std::move(screen));
    if (const auto opened = desktop_->open_window(0, {.size = size}); !opened) fatal(opened.error());
    attach(*own_application_);
}

Driver::~Driver() = default;

void Driver::attach(Application& application) {
    // Held by plain pointer, so the application has to outlive its use by the driver.
    application_ = &application;
    settle();
}

// Falls back to the first open window if none was chosen or the chosen one has closed. The
// reference should not be kept across steps, in which windows may close.
Window& Driver::window() {
    if (Window* chosen = chosen_window_ ? desktop_->window(*chosen_window_) : nullptr) return *chosen;
    const std::vector<Window*> open = desktop_->windows();
    if (open.empty()) fatal("the test goes on although the last window has closed");
    return *open.front();
}

void Driver::use_window(WindowId id) {
    // Another window may take a few frames to open. If it does not come, the test goes on with
    // whatever window() falls back to.
    if (!wait_until([&] { return desktop_->window(id) != nullptr; }))
        report(fmt::format("There is no window {}.", id));
    chosen_window_ = id;
    window().focus();
    settle();
}

// Repaints all windows even if nothing has asked for it, so that the records reflect state a test
// has changed directly. The rounds stop early when the application ends.
void Driver::settle() {
    desktop_->repainter().repaint_all();
    for (int round = 0; round < SETTLING_ROUNDS && running_; ++round) {
        desktop_->flush(*application_);
        running_ = desktop_->step(*application_, {});
    }
}

bool Driver::wait_until(const std::function<bool()>& condition) {
    // After one failure the rest usually follow from it, and are not worth waiting for.
    const Clock::time_point deadline =
        Clock::now() + (failed_ ? Clock::duration() : brisvane::testing::PATIENCE);
    while (!condition()) {
        if (!running_ || Clock::now() >= deadline) return false;
        running_ = desktop_->step(*application_, POLL_INTERVAL);
    }
    return true;
}

void Driver::report(std::string_view problem) {
    // The first failure lists the window's contents; later ones leave them out, because they would
    // mostly repeat. The flag therefore has to be set after the message is built.
    ADD_FAILURE() << problem << (failed_ ? "" : " The window shows:\n" + describe_window());
    failed_ = true;
}

bool Driver::wait_for(std::string_view text) {
    const bool found = wait_until([&] { return shows(text); });
    if (!found) report(fmt::format("\"{}\" does not appear.", text));
    return found;
}

bool Driver::wait_until_gone(std::string_view text) {
    // An application that has ended shows nothing, so here its text counts as gone, whereas
    // wait_for() fails.
    const bool gone = wait_until([&] { return !shows(text); });
    if (!gone) report(fmt::format("\"{}\" does not go away.", text));
    return gone;
}

// A part of the label or value is enough, and blocked widgets count too. find() is stricter: it
// wants the whole label and skips blocked ones.
bool Driver::shows(std::string_view text) {
    return running_ && std::ranges::any_of(window().widgets(), [&](const WidgetRecord& widget) {
               return widget.label.contains(text) || widget.value.contains(text);
           });
}

// Returns a copy, since the next frame may replace the records. The index counts among the widgets
// of the highest rank: with two labels and one button called "Save", index 0 is the button and
// index 1 finds nothing.
std::optional<WidgetRecord> Driver::find(const Target& target) {
    if (!running_) return std::nullopt;
    std::vector<const WidgetRecord*> best;
    for (const WidgetRecord& widget : window().widgets()) {
        if (widget.blocked || widget.label != target.label ||
            widget.role != target.role.value_or(widget.role))
            continue;
        // A higher rank throws out what was collected so far, an equal one joins it, and a lower
        // one is passed over.
        if (!best.empty() && rank(widget.role) > rank(best.front()->role)) best.clear();
        if (best.empty() || rank(widget.role) == rank(best.front()->role)) best.push_back(&widget);
    }
    return target.index < best.size() ? std::optional(*best[target.index]) : std::nullopt;
}

WidgetRecord Driver::get(const Target& target) {
    if (!wait_until([&] { return find(target).has_value(); }))
        report(fmt::format("There is no \"{}\".", target.label));
    // After a failed wait this is an empty record, which reach() recognises by its missing id.
    return find(target).value_or(WidgetRecord{});
}

std::vector<std::string> Driver::labels(Role role) {
    std::vector<std::string> found;
    for (const WidgetRecord& widget : window().widgets()) {
        if (widget.role == role && !widget.blocked) found.push_back(widget.label);
    }
    return found;
}

std::string Driver::describe_window() {
    if (!running_) return "nothing: the application has ended\n";
    std::string text;
    for (const WidgetRecord& widget : window().widgets()) {
        text +=
            fmt::format("  {} \"{}\"", ROLE_NAMES.at(static_cast<std::size_t>(widget.role)), widget.label);
        if (!widget.value.empty()) text += fmt::format(" = \"{}\"", widget.value);
        for (const auto& [holds, word] :
             {std::pair(!widget.enabled, " disabled"), std::pair(widget.focused, " focused"),
              std::pair(widget.selected, " selected"), std::pair(widget.blocked, " blocked")}) {
            if (holds) text += word;
        }
        text += '\n';
    }
    return text;
}

// Finds where to point at a widget. One that is partly or wholly hidden is asked to scroll into
// view and then looked up again, because its position has changed. What remains partly covered is
// still usable, as the centre is taken of the visible part: a strip from 90 to 100 gives 95.
std::optional<Point> Driver::reach(const Target& target) {
    settle();
    WidgetRecord widget = get(target);
    if (!widget.id) return std::nullopt;
    if (widget.visible != widget.rect) {
        window().reveal_widget(widget.id);
        settle();
        widget = get(target);
    }
    if (!widget.visible.empty()) return widget.visible.center();
    report(fmt::format("\"{}\" is out of sight.", target.label));
    return std::nullopt;
}

// Settles after each event, so the next one meets the interface as this one has left it.
void Driver::send(Event event) {
    if (!running_) return;
    window().post(std::move(event));
    settle();
}

void Driver::move_pointer(Point position) {
    pointer_ = position;
    send(PointerMoveEvent{position});
}

void Driver::press_button(PointerButton button, Modifiers modifiers, int clicks) {
    send(PointerButtonEvent{pointer_, button, true, modifiers, clicks});
}

void Driver::release_button(PointerButton button, Modifiers modifiers, int clicks) {
    send(PointerButtonEvent{pointer_, button, false, modifiers, clicks});
}

void Driver::click_at(Point position, PointerButton button, Modifiers modifiers) {
    move_pointer(position);
    press_button(button, modifiers);
    release_button(button, modifiers);
}

// Each press and its release carry the running count, so a double click sends 1 and then 2, as a
// real pointer would. With a count of 0 the pointer just moves there, which is how hover() works.
void Driver::click_target(const Target& target, PointerButton button, Modifiers modifiers, int clicks) {
    const std::optional<Point> position = reach(target);
    if (!position) return;
    move_pointer(*position);
    for (int click = 1; click <= clicks; ++click) {
        press_button(button, modifiers, click);
        release_button(button, modifiers, click);
    }
}

void Driver::click(const Target& target, Modifiers modifiers) {
    click_target(target, PointerButton::Primary, modifiers, 1);
}

void Driver::double_click(const Target& target) {
    click_target(target, PointerButton::Primary, PLAIN, 2);
}

void Driver::right_click(const Target& target) {
    click_target(target, PointerButton::Secondary, PLAIN, 1);
}

void Driver::middle_click(const Target& target) {
    click_target(target, PointerButton::Middle, PLAIN, 1);
}

void Driver::hover(const Target& target) {
    click_target(target, PointerButton::Primary, PLAIN, 0);
}

void Driver::choose(const Target& opener, const Target& entry) {
    click(opener);
    // The role is replaced by MenuItem, so an entry is not confused with a button or label of the
    // same name, and the wait in get() gives the menu time to open.
    click({entry.label, Role::MenuItem, entry.index});
}

void Driver::drag(const Target& from, const Target& to, Modifiers modifiers) {
    // Both ends are located before the button goes down, since scrolling in the middle of a drag
    // would disturb it. If either is missing, no pointer event is sent.
    const std::optional<Point> end = reach(to);
    const std::optional<Point> start = reach(from);
    if (start && end) drag(*start, *end, modifiers);
}

void Driver::drag(Point from, Point to, Modifiers modifiers) {
    move_pointer(from);
    press_button(PointerButton::Primary, modifiers);
    // The stop halfway gives the drag more than one movement while the button is held: from (0, 0)
    // to (100, 40) it passes (50, 20).
    move_pointer((from + to) * 0.5F);
    move_pointer(to);
    release_button(PointerButton::Primary, modifiers);
}

void Driver::wheel(float notches, Modifiers modifiers) {
    send(WheelEvent{{0, notches}, modifiers});
}

// Letters and the space go through press_for() to get their text, so C with Shift enters "C" and
// without it "c". Other keys are sent without text.
void Driver::press(Key key, Modifiers modifiers) {
    KeyEvent down{.key = key};
    if (key >= Key::A && key <= Key::Z) {
        down = press_for((modifiers.shift ? U'A' : U'a') + static_cast<char32_t>(key) -
                         static_cast<char32_t>(Key::A));
    } else if (key == Key::Space) {
        down = press_for(' ');
    }
    // A shortcut must not enter text, but it keeps its character: Ctrl+A still carries 'a'.
    if (modifiers.ctrl || modifiers.alt) down.text.clear();
    down.modifiers = modifiers;
    // Pressing Alt itself counts as Alt being held, even if the caller passes no modifiers.
    down.modifiers.alt |= key == Key::Alt;
    send(std::move(down));
    send(KeyEvent{.key = key, .pressed = false});
}

void Driver::type(std::string_view text) {
    if (!running_) return;
    // The characters are queued together and settled once, by the release that follows, instead of
    // running frames for each of them.
    for (const char32_t character : Characters(text)) window().post(press_for(character));
    send(KeyEvent{.pressed = false});
}

// Selects the old content and deletes it before typing, so an empty text empties the field.
void Driver::fill(const Target& field, std::string_view text) {
    click(field);
    press(Key::A, CTRL);
    press(Key::Backspace);
    type(text);
}

void Driver::drop_files(std::vector<Path> paths, Modifiers modifiers) {
    send(FileHoverEvent{true});
    send(FileDropEvent{std::move(paths), modifiers});
}

void Driver::request_close() {
    send(CloseEvent{});
}

void Driver::resize(Size size) {
    window().set_size(size);
    const auto arrived = [&] {
        const Size now = window().size();
        // Whole pixels cannot match each size exactly, hence the tolerance of less than a point:
        // 101 points at scale 1.5 come back as 101.33.
        return std::abs(now.width - size.width) < 1 && std::abs(now.height - size.height) < 1;
    };
    if (!wait_until(arrived)) report("The window does not take the size.");
    settle();
}

void Driver::set_scale(float scale) {
    // Read before the scale changes, so that resize() waits for the same size in points as before.
    const Size size = window().size();
    window().override_scale(scale);
    resize(size);
}

Color Driver::pixel(Point position) {
    const Picture picture = window().capture();
    const Point at = position * window().scale();
    // Four bytes for each pixel, row by row. In a picture 400 pixels wide at scale 2, the point
    // (10, 5) is pixel (20, 10) and starts at (10 * 400 + 20) * 4 = 16080. A position past the end
    // of the data throws from at().
    const std::size_t first =
        (static_cast<std::size_t>(at.y) * picture.size.width + static_cast<std::size_t>(at.x)) * 4;
    return {picture.rgba.at(first), picture.rgba.at(first + 1), picture.rgba.at(first + 2),
            picture.rgba.at(first + 3)};
}

void Driver::save_screenshot(const Path& path) {
    const Picture picture = window().capture();
    png_image image{.version = PNG_IMAGE_VERSION,
                    .width = static_cast<png_uint_32>(picture.size.width),
                    .height = static_cast<png_uint_32>(picture.size.height),
                    .format = PNG_FORMAT_RGBA};
    png_alloc_size_t size = 0;
    // Without a buffer, libpng just works out how many bytes the image needs; the second call then
    // encodes into a string of that size. A row stride of 0 means rows without gaps.
    png_image_write_to_memory(&image, nullptr, &size, 0, picture.rgba.data(), 0, nullptr);
    std::string encoded(size, '\0');
    const bool written =
        png_image_write_to_memory(&image, encoded.data(), &size, 0, picture.rgba.data(), 0, nullptr) != 0 &&
        std::ofstream(path, std::ios::binary) << encoded << std::flush;
    if (!written) ADD_FAILURE() << "Cannot write " << display_path(path);
}

}  // namespace brisvane::ui::testing
