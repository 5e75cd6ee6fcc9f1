/*
 * Turns SDL's events for a window into entries of the queue that its frames take from. A key press
 * is queued first, and the text it typed is then joined to it, so that one entry holds both; text
 * that no press can have typed gets an entry of its own. Whether an input method is composing, and
 * which files a drop has brought so far, are remembered between calls, so events must come in the
 * order SDL gave them.
 */
#include "native/event_translator.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

#include "brisvane/base/text.hpp"
#include "brisvane/platform/keyboard.hpp"
#include "native/sdl.hpp"

namespace brisvane::ui::detail {
namespace {

// clang-format off
constexpr std::pair<SDL_Keycode, Key> NAMED_KEYS[]{
    {SDLK_RETURN, Key::Enter}, {SDLK_KP_ENTER, Key::Enter}, {SDLK_TAB, Key::Tab}, {SDLK_LEFT_TAB, Key::Tab},
    {SDLK_BACKSPACE, Key::Backspace}, {SDLK_ESCAPE, Key::Escape}, {SDLK_SPACE, Key::Space},
    {SDLK_UP, Key::Up}, {SDLK_DOWN, Key::Down}, {SDLK_LEFT, Key::Left}, {SDLK_RIGHT, Key::Right},
    {SDLK_HOME, Key::Home}, {SDLK_END, Key::End}, {SDLK_PAGEUP, Key::PageUp}, {SDLK_PAGEDOWN, Key::PageDown},
    {SDLK_INSERT, Key::Insert}, {SDLK_DELETE, Key::Delete},
    {SDLK_COPY, Key::Copy}, {SDLK_CUT, Key::Cut}, {SDLK_PASTE, Key::Paste},
    {SDLK_APPLICATION, Key::ContextMenu}, {SDLK_MENU, Key::ContextMenu},
    {SDLK_LSHIFT, Key::Shift}, {SDLK_RSHIFT, Key::Shift}, {SDLK_LCTRL, Key::Ctrl}, {SDLK_RCTRL, Key::Ctrl},
    {SDLK_LALT, Key::Alt}, {SDLK_RALT, Key::Alt}, {SDLK_LGUI, Key::Meta}, {SDLK_RGUI, Key::Meta},
};

/// With Num Lock off.
constexpr std::pair<SDL_Keycode, Key> KEYPAD_KEYS[]{
    {SDLK_KP_0, Key::Insert}, {SDLK_KP_1, Key::End}, {SDLK_KP_2, Key::Down}, {SDLK_KP_3, Key::PageDown},
    {SDLK_KP_4, Key::Left}, {SDLK_KP_6, Key::Right}, {SDLK_KP_7, Key::Home}, {SDLK_KP_8, Key::Up},
    {SDLK_KP_9, Key::PageUp}, {SDLK_KP_PERIOD, Key::Delete},
};
// clang-format on

Key look_up(std::span<const std::pair<SDL_Keycode, Key>> table, SDL_Keycode code) {
    const auto found = std::ranges::find(table, code, &std::pair<SDL_Keycode, Key>::first);
    return found == table.end() ? Key::Other : found->second;
}

Key key_of(const SDL_KeyboardEvent& event) {
    const SDL_Keycode code = event.key;
    // Needs the keys of each run to be consecutive in `Key` as they are in SDL: for C, `Key::A` +
    // 99 - 97 is two past `Key::A`.
    const auto counted = [code](Key first, SDL_Keycode first_code) {
        return static_cast<Key>(static_cast<SDL_Keycode>(first) + code - first_code);
    };
    if (code >= SDLK_A && code <= SDLK_Z) return counted(Key::A, SDLK_A);
    if (code >= SDLK_F1 && code <= SDLK_F12) return counted(Key::F1, SDLK_F1);
    // A run of its own, because SDL's codes for F13 and up do not follow on from F12.
    if (code >= SDLK_F13 && code <= SDLK_F24) return counted(Key::F13, SDLK_F13);
    // With Num Lock on, the digits of the keypad are in neither table and come out as
    // `Key::Other`, known only by their character and text.
    const Key keypad = (event.mod & SDL_KMOD_NUM) == 0 ? look_up(KEYPAD_KEYS, code) : Key::Other;
    return keypad != Key::Other ? keypad : look_up(NAMED_KEYS, code);
}

// The character on the key with no modifier but Shift, so that it is there even when Ctrl or Alt
// keeps the key from typing. It is 0 for a key without one.
char32_t character_of(const SDL_KeyboardEvent& event) {
    const bool shift = (event.mod & SDL_KMOD_SHIFT) != 0;
    if (event.key >= SDLK_A && event.key <= SDLK_Z) return shift ? event.key - 'a' + 'A' : event.key;
    // The event's code may not reflect Shift, so the layout is asked: on a US keyboard, Shift+1
    // gives '!'.
    const SDL_Keycode code =
        shift ? SDL_GetKeyFromScancode(event.scancode, SDL_KMOD_SHIFT, false) : event.key;
    // The last Unicode code point. SDL numbers keys without a character, such as the arrows, far
    // above it.
    constexpr SDL_Keycode LAST_CHARACTER = 0x10FFFF;
    return code > LAST_CHARACTER || is_control(code) ? 0 : code;
}

/// Windows reports AltGr as the right Alt key. It is AltGr if the layout puts characters on it.
bool right_alt_is_alt_gr() {
    if (!video_driver_is("windows")) return false;
    for (int code = SDL_SCANCODE_A; code <= SDL_SCANCODE_SLASH; ++code) {
        const SDL_Keycode key = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(code), SDL_KMOD_MODE, false);
        // The scancodes from A to slash also take in Enter, Escape, Backspace, Tab and Space,
        // whose codes are no higher than `SDLK_SPACE`. They must not count as characters that
        // AltGr types.
        if (key > SDLK_SPACE && key < SDLK_EXTENDED_MASK && key != SDLK_DELETE) return true;
    }
    return false;
}

Modifiers modifiers_of(SDL_Keymod held) {
    // AltGr must not count as Alt, or `add_text` would drop the character typed with it as if it
    // were a shortcut.
    const bool alt = (held & SDL_KMOD_LALT) != 0 || ((held & SDL_KMOD_RALT) != 0 && !right_alt_is_alt_gr());
    return {(held & SDL_KMOD_CTRL) != 0, (held & SDL_KMOD_SHIFT) != 0, alt, (held & SDL_KMOD_GUI) != 0};
}

KeyEvent key_event(const SDL_KeyboardEvent& event) {
    const bool alt_gr = event.key == SDLK_RALT && right_alt_is_alt_gr();
    return {.key = alt_gr ? Key::Other : key_of(event),
            .modifiers = modifiers_of(event.mod),
            .pressed = event.down,
            .repeat = event.repeat,
            .character = character_of(event)};
}

std::optional<PointerButton> button_of(std::uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return PointerButton::Primary;
        case SDL_BUTTON_RIGHT: return PointerButton::Secondary;
        case SDL_BUTTON_MIDDLE: return PointerButton::Middle;
        default: return std::nullopt;
    }
}

/// The press at the end of the queue, if it can be what typed the text that follows.
KeyEvent* press_awaiting_text(Events& queue) {
    // The pointer is into the queue, so it holds only until something is added. An arrow key has
    // no character and is not `Key::Other`, so text after it is not taken for its own.
    auto* key = queue.empty() ? nullptr : std::get_if<KeyEvent>(&queue.back());
    return key && key->pressed && (key->character != 0 || key->key == Key::Other) ? key : nullptr;
}

}  // namespace

void EventTranslator::add_text(const char* text, Events& queue) {
    // The first text after a composition is what the input method settled on, not what the latest
    // key typed, so it goes out alone even if a press ends the queue.
    KeyEvent* press = std::exchange(composing_, false) ? nullptr : press_awaiting_text(queue);
    if (!press) {
        queue.emplace_back(TextEvent{text});
    } else if (const Modifiers held = press->modifiers; held.ctrl == held.alt) {
        // Ctrl and Alt together stand in for AltGr on Windows. Either alone types nothing, although
        // Windows does send a blank for Ctrl+Space.
        press->text += text;
        // The character is what was meant, so the press must not look like a shortcut as well:
        // Ctrl+Alt+Q that types '@' arrives as '@' with neither modifier. Shift stays as it was.
        press->modifiers.ctrl = press->modifiers.alt = false;
    }
    // This is SDL's own copy, which it frees without wiping.
    wipe(const_cast<char*>(text), std::strlen(text));
}

void EventTranslator::translate(const SDL_Event& event, float scale, std::uint16_t held, Events& queue) {
    // From SDL's pixels to points: at a scale of 2, an x of 300 becomes 150.
    const auto point = [scale](float x, float y) { return Point{x / scale, y / scale}; };
    switch (event.type) {
        case SDL_EVENT_KEY_DOWN:
        case SDL_EVENT_KEY_UP: queue.emplace_back(key_event(event.key)); break;
        case SDL_EVENT_TEXT_INPUT: add_text(event.text.text, queue); break;
        case SDL_EVENT_TEXT_EDITING:
            // An empty composition means that the input method has let go, so the next text may
            // join a key press again.
            composing_ = *event.edit.text != '\0';
            queue.emplace_back(CompositionEvent{event.edit.text});
            break;
        case SDL_EVENT_MOUSE_MOTION:
            queue.emplace_back(PointerMoveEvent{point(event.motion.x, event.motion.y)});
            break;
        case SDL_EVENT_WINDOW_MOUSE_LEAVE: queue.emplace_back(PointerLeaveEvent{}); break;
        case SDL_EVENT_MOUSE_BUTTON_DOWN:
        case SDL_EVENT_MOUSE_BUTTON_UP:
            if (const auto button = button_of(event.button.button)) {
                queue.emplace_back(PointerButtonEvent{point(event.button.x, event.button.y), *button,
                                                      event.button.down, modifiers_of(held),
                                                      event.button.clicks});
            }
            break;
        case SDL_EVENT_MOUSE_WHEEL:
            // The wheel's amounts are not positions, so they are not divided by the scale.
            queue.emplace_back(WheelEvent{{event.wheel.x, event.wheel.y}, modifiers_of(held)});
            break;
        case SDL_EVENT_WINDOW_FOCUS_GAINED: queue.emplace_back(FocusEvent{true}); break;
        case SDL_EVENT_WINDOW_FOCUS_LOST: queue.emplace_back(FocusEvent{false}); break;
        case SDL_EVENT_WINDOW_CLOSE_REQUESTED: queue.emplace_back(CloseEvent{}); break;
        case SDL_EVENT_DROP_BEGIN: queue.emplace_back(FileHoverEvent{true}); break;
        // Each file comes in an event of its own, so they are gathered until the drop is complete.
        case SDL_EVENT_DROP_FILE: dropped_.push_back(path_from_utf8(event.drop.data)); break;
        case SDL_EVENT_DROP_COMPLETE:
            // Sent even if no file came, so that the hover ends in either case, and before the
            // drop itself.
            queue.emplace_back(FileHoverEvent{false});
            if (!dropped_.empty()) {
                Modifiers modifiers = modifiers_of(held);
                // `held` knows only the key events that reached this program, and during a drag
                // from another one Shift may have gone there.
                modifiers.shift |= platform::is_shift_key_down();
                // The exchange empties the list, or the next drop would bring these files again.
                queue.emplace_back(FileDropEvent{std::exchange(dropped_, {}), modifiers});
            }
            break;
        default: break;
    }
}

}  // namespace brisvane::ui::detail
