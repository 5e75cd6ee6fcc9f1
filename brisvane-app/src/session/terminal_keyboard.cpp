/*
 * Decides for each keyboard event whether it is a local shortcut, bytes for the remote side or
 * part of a composition. A pressed key is tried as a shortcut first and encoded only if it is
 * none. The composed text is kept between events, and while there is any, key presses are
 * swallowed. Results are added to the caller's TerminalActions and nothing is sent from here.
 */
#include "session/terminal_keyboard.hpp"

#include <algorithm>
#include <utility>

#include "brisvane/base/match.hpp"

namespace brisvane::app {
namespace {

using ui::Key;

// clang-format off
constexpr std::pair<Key, term::NamedKey> NAMED_KEYS[]{
    {Key::Enter, term::NamedKey::Enter},         {Key::Tab, term::NamedKey::Tab},
    {Key::Backspace, term::NamedKey::Backspace}, {Key::Escape, term::NamedKey::Escape},
    {Key::Up, term::NamedKey::Up},               {Key::Down, term::NamedKey::Down},
    {Key::Left, term::NamedKey::Left},           {Key::Right, term::NamedKey::Right},
    {Key::Home, term::NamedKey::Home},           {Key::End, term::NamedKey::End},
    {Key::PageUp, term::NamedKey::PageUp},       {Key::PageDown, term::NamedKey::PageDown},
    {Key::Insert, term::NamedKey::Insert},       {Key::Delete, term::NamedKey::Delete},
};
// clang-format on

std::optional<term::TerminalKey> named_key(Key key) {
    // Relies on F1 to F24 being consecutive in the enum: F5 lies 4 after F1 and gives function key
    // 5.
    if (key >= Key::F1 && key <= Key::F24)
        return term::FunctionKey{std::to_underlying(key) - std::to_underlying(Key::F1) + 1};
    const auto* found = std::ranges::find(NAMED_KEYS, key, &std::pair<Key, term::NamedKey>::first);
    if (found == std::end(NAMED_KEYS)) return std::nullopt;
    return found->second;
}

bool run_shortcut(const ui::KeyEvent& press, TerminalActions& actions) {
    // The modifiers must match exactly, so Ctrl+C without Shift is no shortcut and goes to the
    // remote side. The dedicated Copy, Cut and Paste keys count whatever is held.
    const auto is = [&](Key key, ui::Modifiers held) { return press.key == key && press.modifiers == held; };
    if (press.key == Key::Copy || press.key == Key::Cut || is(Key::Insert, ui::CTRL) ||
        is(Key::C, ui::CTRL_SHIFT)) {
        actions.operations.emplace_back(CopySelection{});
    } else if (press.key == Key::Paste || is(Key::Insert, ui::SHIFT) || is(Key::V, ui::CTRL_SHIFT)) {
        // Only a request: the clipboard's text is not read here.
        actions.paste_clipboard = true;
    } else if (is(Key::PageUp, ui::SHIFT)) {
        actions.operations.emplace_back(term::ScrollStep::PageUp);
    } else if (is(Key::PageDown, ui::SHIFT)) {
        actions.operations.emplace_back(term::ScrollStep::PageDown);
    } else {
        return false;
    }
    return true;
}

std::optional<Bytes> encode_press(const ui::KeyEvent& press, const term::InputModes& modes) {
    const ui::Modifiers held = press.modifiers;
    // Named keys are tried before the event's text, so their encoding follows the modifiers and
    // the terminal's modes.
    if (const auto key = named_key(press.key))
        return term::encode_key_input(*key, key_modifiers(held), modes);
    if (!press.text.empty()) return to_bytes(press.text);
    // A character key that types nothing without Ctrl or Alt is a dead key.
    if (press.character == 0 || (!held.ctrl && !held.alt)) return std::nullopt;
    // Only Ctrl and Alt are passed on here; Shift is left out.
    return term::encode_key_input(press.character, {.ctrl = held.ctrl, .alt = held.alt}, modes);
}

}  // namespace

bool TerminalKeyboard::handle(const ui::Event& event, const term::InputModes& modes,
                              TerminalActions& actions) {
    return match(
        event,
        [&](const ui::KeyEvent& key) {
            // During a composition neither shortcuts nor encoding run, or the keys that edit the
            // composed text would reach the remote side as well. The event still counts as
            // handled, as does a key's release.
            if (key.pressed && preedit_.empty() && !run_shortcut(key, actions))
                actions.type(encode_press(key, modes));
            return true;
        },
        [&](const ui::TextEvent& commit) {
            // The committed text replaces the composition, and clearing it lets the next key press
            // through again.
            preedit_.clear();
            actions.type(to_bytes(commit.text));
            return true;
        },
        [&](const ui::CompositionEvent& composition) {
            preedit_ = composition.text;
            return true;
        },
        [](const auto&) { return false; });
}

void TerminalKeyboard::set_focused(bool focused, const term::InputModes& modes, TerminalActions& actions) {
    // Stores the new state and compares the old one, so calling this in every frame reports only
    // changes.
    if (std::exchange(focused_, focused) == focused) return;
    // A leftover composition would go on swallowing key presses after the focus returns.
    if (!focused) preedit_.clear();
    // Uses report and not type, so a change of focus does not scroll the view back to the live
    // screen.
    actions.report(term::encode_focus_report(focused, modes));
}

}  // namespace brisvane::app
