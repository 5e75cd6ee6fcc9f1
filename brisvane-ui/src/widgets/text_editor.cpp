/*
 * Edits and paints one text field per call of edit_text. The caret, selection, scroll offset,
 * composition and undo steps live in an EditState that is kept under the widget's id, while Editor
 * and TextView are built anew in each call. The pointer is applied first, then the events if the
 * widget has the focus, and then a fresh TextView is laid out from the changed buffer to place the
 * caret, scroll and paint. Positions in the buffer and offsets in the shown text differ when the
 * text is masked or being composed, and TextView converts between them.
 */
#include "widgets/text_editor.hpp"

#include <algorithm>
#include <cmath>

#include "brisvane/base/match.hpp"
#include "brisvane/base/text.hpp"
#include "frame/context.hpp"
#include "text/typesetter.hpp"

namespace brisvane::ui::detail {
namespace {

constexpr std::string_view MASK = "•";
constexpr std::size_t MAX_UNDO_STEPS = 100;
constexpr float CARET_WIDTH = 1;

struct Snapshot {
    std::string text;
    std::size_t caret;
};

/// Positions are byte offsets at the start of a character.
struct EditState {
    /// Beyond any text, so the caret starts at the end.
    std::size_t caret = std::string_view::npos;
    std::size_t anchor = std::string_view::npos;
    Point scroll;
    // The input method's unfinished text: it is shown at the caret but is not in the buffer.
    std::string composition;
    // The two lists together hold at most MAX_UNDO_STEPS: restore moves one step across, and
    // insert empties `redo` and caps `undo`.
    std::vector<Snapshot> undo;
    std::vector<Snapshot> redo;
    /// A run of typing is undone as one step.
    bool typing = false;
    bool was_focused = false;
};

bool is_continuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

/// The character boundary at or before `position`.
std::size_t boundary(std::string_view text, std::size_t position) {
    position = std::min(position, text.size());
    while (position > 0 && position < text.size() && is_continuation(text[position])) --position;
    return position;
}

// In a text that starts with a character of two bytes, forward from 0 tries 1, finds a
// continuation byte and ends at 2. At the end of the text it stays there, as the last line undoes
// the increment.
std::size_t step(std::string_view text, std::size_t position, bool forward) {
    if (!forward) return position == 0 ? 0 : boundary(text, position - 1);
    do {
        ++position;
    } while (position < text.size() && is_continuation(text[position]));
    return std::min(position, text.size());
}

// Bytes from 0x80 up all count as part of a word, so skip can go byte by byte and still not stop
// inside a character. The cast matters, because isalnum is undefined for negative values.
bool is_word_byte(char byte) {
    return static_cast<unsigned char>(byte) >= 0x80 || byte == '_' ||
           std::isalnum(static_cast<unsigned char>(byte)) != 0;
}

/// Moves over the bytes that are, or are not, part of a word.
std::size_t skip(std::string_view text, std::size_t position, bool forward, bool word) {
    while (forward ? position < text.size() && is_word_byte(text[position]) == word
                   : position > 0 && is_word_byte(text[position - 1]) == word) {
        position = forward ? position + 1 : position - 1;
    }
    return position;
}

/// The text as it is shown: in lines, masked, and with the input method's text at the caret.
class TextView {
public:
    // `shown_` may point into `own_`, which is why the class cannot be copied, and otherwise it
    // points into the buffer, so a view must not be used after an edit. The composition is
    // inserted at `state.caret`, which Editor has already brought within the text.
    TextView(Typesetter& typesetter, std::string_view text, const EditState& state,
             const EditOptions& options)
        : typesetter_(&typesetter),
          style_(options.style),
          text_(text),
          shown_(text),
          masked_(options.masked) {
        if (masked_) {
            for (std::size_t left = count_characters(text); left > 0; --left) own_ += MASK;
            shown_ = own_;
        } else if (!state.composition.empty()) {
            shown_ = own_.append(text).insert(state.caret, state.composition);
        }
        if (options.wrap_width) {
            typesetter.break_lines(shown_, style_, *options.wrap_width, [&](const TextLine& line) {
                lines_.push_back(line);
                return true;
            });
        } else {
            lines_.push_back(typesetter.fit(shown_, style_, UNLIMITED));
        }
    }
    TextView(const TextView&) = delete;
    TextView& operator=(const TextView&) = delete;

    // The width is that of the first line. It matters for a field of one line; for wrapped text
    // edit_text uses the height.
    [[nodiscard]] Size size() const {
        return {lines_.front().width, line_height(style_) * static_cast<float>(lines_.size())};
    }

    /// The top of the caret at a position of the text, `extra` shown bytes further on.
    [[nodiscard]] Point locate(std::size_t position, std::size_t extra = 0) const {
        const std::size_t offset = to_shown(position) + extra;
        // Finds the last line that begins at or before the offset. With lines beginning at 0, 10
        // and 20, offset 10 is the start of the second line, not the end of the first.
        const auto line = std::ranges::upper_bound(lines_, offset, {}, &TextLine::begin) - 1;
        return {x_of(*line, offset), line_height(style_) * static_cast<float>(line - lines_.begin())};
    }

    [[nodiscard]] std::size_t position_at(Point point) const {
        const float row =
            std::clamp(point.y / line_height(style_), 0.0F, static_cast<float>(lines_.size() - 1));
        const TextLine& line = lines_[static_cast<std::size_t>(row)];
        std::size_t offset = line.begin + typesetter_->fit(line.of(shown_), style_, point.x).end;
        // The nearer edge of the character under the pointer wins: if it spans 20 to 30, a point
        // at 24 lands before it and one at 26 after it.
        const std::size_t next = std::min(line.end, step(shown_, offset, true));
        if (point.x > (x_of(line, offset) + x_of(line, next)) / 2) offset = next;
        // Under a mask the offset counts whole mask characters, which are turned back into bytes
        // of the real text: two of them over a character of two bytes and one of one byte give
        // position 3.
        return masked_ ? first_characters(text_, offset / MASK.size()).size() : boundary(text_, offset);
    }

    /// Paints the text from `origin`, with the positions `from` to `to` selected.
    void paint(const Painter& painter, Point origin, std::size_t from, std::size_t to) const {
        const std::size_t first = to_shown(from);
        const std::size_t last = to_shown(to);
        for (const TextLine& line : lines_) {
            const Rect box = Rect::at(origin, {line.width + 1, line_height(style_)});
            // Moved on before the visibility test, so that a line that is skipped still takes up
            // its height.
            origin.y = box.bottom;
            if (!painter.is_visible(box)) continue;
            painter.fill({box.left + x_of(line, first), box.top, box.left + x_of(line, last), box.bottom},
                         theme::ACCENT.faded(0.7F));
            painter.text_in(box, line.of(shown_), style_);
        }
    }

private:
    // The composition is not counted. Positions up to the caret come before it and need no shift;
    // to get past it, locate takes `extra`.
    [[nodiscard]] std::size_t to_shown(std::size_t position) const {
        return masked_ ? count_characters(text_.substr(0, position)) * MASK.size() : position;
    }

    [[nodiscard]] float x_of(const TextLine& line, std::size_t offset) const {
        const std::size_t length = std::clamp(offset, line.begin, line.end) - line.begin;
        return typesetter_->fit(shown_.substr(line.begin, length), style_, UNLIMITED).width;
    }

    Typesetter* typesetter_;
    TextStyle style_;
    std::string_view text_;
    std::string own_;
    std::string_view shown_;
    bool masked_;
    std::vector<TextLine> lines_;
};

// Applies input to the buffer and the EditState. Its methods rely on caret and anchor lying on
// character boundaries within the text, which the constructor restores for each frame. The
// selection lies between the two, and is empty when they are equal.
class Editor {
public:
    Editor(Ui& ui, EditState& state, TextBuffer& buffer, const EditOptions& options)
        : ui_(&ui), state_(&state), buffer_(&buffer), options_(&options) {
        // The owner may have changed the text since the last frame.
        state.caret = boundary(text(), state.caret);
        state.anchor = boundary(text(), state.anchor);
    }

    [[nodiscard]] std::size_t from() const { return std::min(state_->caret, state_->anchor); }
    [[nodiscard]] std::size_t to() const { return std::max(state_->caret, state_->anchor); }
    [[nodiscard]] TextView view() const { return {*ui_->context().typesetter, text(), *state_, *options_}; }

    void select_all() {
        state_->anchor = 0;
        state_->caret = text().size();
    }

    /// `point` is measured from the text's top left corner.
    void follow_pointer(Point point) {
        const Pointer& pointer = ui_->context().pointer;
        const std::size_t position = view().position_at(point);
        if (pointer.clicks() == 1) {
            // The press itself sets both ends of the selection, unless Shift is down; later frames
            // of the same press move the caret alone, which drags the selection out.
            move_to(position, !pointer.pressed() || ui_->input().modifiers().shift);
        } else if (pointer.clicks() > 2 || options_->masked) {
            select_all();
        } else if (pointer.pressed()) {
            // Between words neither skip moves, so a double click there selects nothing.
            state_->anchor = skip(text(), position, false, true);
            state_->caret = skip(text(), position, true, true);
        }
    }

    /// True if the event is used up.
    bool take(const Event& event) {
        return match(
            event,
            [&](const KeyEvent& key) {
                // During a composition key presses are used up without effect, so that Backspace
                // or Enter, meant for the input method, does not change the buffer as well.
                return key.pressed && (!state_->composition.empty() || take_key(key));
            },
            [&](const TextEvent& typed) {
                state_->composition.clear();
                insert(typed.text, true);
                return true;
            },
            [&](const CompositionEvent& composed) {
                if (!buffer_->is_secret() && !buffer_->is_read_only()) state_->composition = composed.text;
                // Starting to compose deletes the selection, as typing over it would; with nothing
                // selected, insert returns at once.
                if (!state_->composition.empty()) insert({}, true);
                return true;
            },
            [](const auto&) { return false; });
    }

    EditResult result;

private:
    [[nodiscard]] std::string_view text() const { return buffer_->view(); }

    void move_to(std::size_t position, bool extend) {
        state_->caret = position;
        if (!extend) state_->anchor = position;
        state_->typing = false;
    }

    /// The next character, or the next word; a mask hides where words end.
    [[nodiscard]] std::size_t neighbour(bool forward, bool by_word) const {
        if (!by_word) return step(text(), state_->caret, forward);
        if (options_->masked) return forward ? text().size() : 0;
        // In "one two", forward from 3 passes the space to 4 and the word to 7, and backward from
        // 4 passes the space to 3 and the word to 0.
        return skip(text(), skip(text(), state_->caret, forward, false), forward, true);
    }

    /// What may go in of typed or pasted text: no controls, and no more than there is room for.
    [[nodiscard]] Secret admit(std::string_view offered) const {
        // The selection is about to be replaced, so it does not count. With a limit of 10, 8
        // characters and 3 of them selected, there is room for 5. The `min` below keeps a text
        // already over the limit from wrapping the unsigned difference round.
        const std::size_t kept =
            count_characters(text()) - count_characters(text().substr(from(), to() - from()));
        std::size_t room = options_->max_characters - std::min(kept, options_->max_characters);
        // A copied line often ends in a line break, which would otherwise become a trailing space
        // in a field of one line.
        const bool one_line = !options_->wrap_width;
        while (one_line && (offered.ends_with('\n') || offered.ends_with('\r'))) offered.remove_suffix(1);
        Secret admitted;
        while (!offered.empty() && room > 0) {
            const Utf8Step next = decode_utf8(offered);
            const bool blank = next.character == '\t' || next.character == '\n';
            if (blank || (next.status == Utf8Step::Status::Valid && !is_control(next.character))) {
                // A tab or line break becomes a space in a field of one line, except in a secret,
                // which has to keep exactly what was entered. Characters that are dropped use up
                // no room.
                admitted.append(blank && one_line && !buffer_->is_secret() ? " "
                                                                           : offered.substr(0, next.length));
                --room;
            }
            offered.remove_prefix(next.length);
        }
        return admitted;
    }

    /// Replaces the selection.
    void insert(std::string_view offered, bool typed) {
        const Secret admitted = admit(offered);
        if (buffer_->is_read_only() || (admitted.empty() && from() == to())) return;
        // Typing "abc" stores one snapshot, taken before the "a". Moving the caret, pasting or
        // undoing ends the run, so the next character stores another. Nothing is stored for a
        // secret, since a snapshot would be a plain copy of it.
        if (!buffer_->is_secret() && !(typed && state_->typing)) {
            if (state_->undo.size() == MAX_UNDO_STEPS) state_->undo.erase(state_->undo.begin());
            state_->undo.push_back({std::string(text()), state_->caret});
        }
        state_->redo.clear();
        const std::size_t start = from();
        buffer_->replace(start, to() - start, admitted.expose());
        move_to(start + admitted.size(), false);
        // Set after move_to, which clears it.
        state_->typing = typed;
        result.changed = true;
    }

    // Undo and redo are the same step with the lists swapped: the present text goes onto one and
    // the last snapshot comes off the other.
    void restore(std::vector<Snapshot>& source, std::vector<Snapshot>& other) {
        if (source.empty() || buffer_->is_read_only()) return;
        other.push_back({std::string(text()), state_->caret});
        buffer_->replace(0, text().size(), source.back().text);
        move_to(source.back().caret, false);
        source.pop_back();
        result.changed = true;
    }

    void copy(bool cut) {
        if (buffer_->is_secret() || from() == to()) return;
        ui_->desktop().set_clipboard(text().substr(from(), to() - from()));
        // In a read-only buffer insert does nothing, so cutting there just copies.
        if (cut) insert({}, false);
    }

    void paste() {
        std::string pasted = ui_->desktop().clipboard();
        if (!pasted.empty()) insert(pasted, false);
        // The clipboard may have held a password, so this copy of it is wiped after use.
        wipe(pasted.data(), pasted.size());
    }

    bool take_command(const KeyEvent& press) {
        // The modifiers must match exactly, which keeps Ctrl+Z apart from Ctrl+Shift+Z. A command
        // that finds nothing to do still uses up its key.
        const auto is = [&](Key key, Modifiers modifiers) {
            return press.key == key && press.modifiers == modifiers;
        };
        if (is(Key::A, CTRL)) {
            select_all();
        } else if (is(Key::C, CTRL) || is(Key::Insert, CTRL) || press.key == Key::Copy) {
            copy(false);
        } else if (is(Key::X, CTRL) || is(Key::Delete, SHIFT) || press.key == Key::Cut) {
            copy(true);
        } else if (is(Key::V, CTRL) || is(Key::Insert, SHIFT) || press.key == Key::Paste) {
            paste();
        } else if (is(Key::Z, CTRL)) {
            restore(state_->undo, state_->redo);
        } else if (is(Key::Y, CTRL) || is(Key::Z, CTRL_SHIFT)) {
            restore(state_->redo, state_->undo);
        } else {
            return false;
        }
        return true;
    }

    // Goes through coordinates, so that wrapped lines count as rows. position_at clamps what lies
    // outside, and so an unlimited distance reaches the end of a line or, with Ctrl, of the text.
    void move_by(Point distance, bool extend) {
        const TextView shown = view();
        move_to(shown.position_at(shown.locate(state_->caret) + distance), extend);
    }

    bool take_key(const KeyEvent& press) {
        if (take_command(press)) return true;
        if (!press.text.empty()) {
            insert(press.text, true);
            return true;
        }
        const auto [ctrl, shift, alt, meta] = press.modifiers;
        const bool lines = options_->wrap_width.has_value();
        switch (press.key) {
            case Key::Left:
            case Key::Right: {
                const bool forward = press.key == Key::Right;
                // A plain arrow key with a selection goes to the selection's end on that side, not
                // one character on from the caret.
                const bool collapses = from() != to() && !shift && !ctrl;
                move_to(collapses ? (forward ? to() : from()) : neighbour(forward, ctrl), shift);
                return true;
            }
            case Key::Home:
            case Key::End: {
                const float far = press.key == Key::End ? UNLIMITED : -UNLIMITED;
                move_by({far, ctrl ? far : 0}, shift);
                return true;
            }
            case Key::Up:
            case Key::Down:
                // A field of one line leaves Up and Down for others to take.
                if (lines)
                    move_by({0, line_height(options_->style) * (press.key == Key::Down ? 1.0F : -1.0F)},
                            shift);
                return lines;
            case Key::Backspace:
            case Key::Delete:
                // With nothing selected, the character or word to delete is selected first, and
                // insert then removes it. A read-only buffer is left out, or the key would leave a
                // selection behind.
                if (from() == to() && !buffer_->is_read_only())
                    state_->anchor = neighbour(press.key == Key::Delete, ctrl);
                insert({}, true);
                return true;
            case Key::Enter:
                // Not marked as typed, so a line break is an undo step of its own.
                if (lines) insert("\n", false);
                result.submitted = !lines && !press.repeat;
                return true;
            default: return false;
        }
    }

    Ui* ui_;
    EditState* state_;
    TextBuffer* buffer_;
    const EditOptions* options_;
};

/// Scrolls by the least that shows the caret, and no further than the text reaches.
Point scroll_to_show(Point scroll, Rect caret, Size text, Size area) {
    // In a view of 100 over content of 300, a caret from 150 to 151 moves an offset of 0 to 51 and
    // one of 200 to 150, while one of 100 stays. If the content is shorter than the view, the
    // result is 0.
    const auto along = [](float offset, float from, float to, float content, float view) {
        return std::max(0.0F, std::min({std::max(offset, to - view), from, content - view}));
    };
    return {along(scroll.x, caret.left, caret.right, text.width + CARET_WIDTH, area.width),
            along(scroll.y, caret.top, caret.bottom, text.height, area.height)};
}

}  // namespace

std::string_view TextBuffer::view() const {
    return match(
        target_, [](const std::string* text) { return std::string_view(*text); },
        [](const Secret* secret) { return secret->expose(); }, [](std::string_view text) { return text; });
}

// A read-only target ignores the call. Otherwise `position` must not be past the end of the text,
// where std::string throws.
void TextBuffer::replace(std::size_t position, std::size_t count, std::string_view text) {
    match(target_, [&](auto* target) { target->replace(position, count, text); }, [](std::string_view) {});
}

EditResult edit_text(Ui& ui, const Response& widget, Rect area, TextBuffer& buffer,
                     const EditOptions& options) {
    Context& context = ui.context();
    auto& state = ui.state<EditState>(widget.id.with("editor"));
    Editor editor(ui, state, buffer, options);
    // The scroll offset is still that of the last frame, and so matches the text that was under
    // the pointer.
    if (const auto pointer = ui.input().pointer(); widget.held && pointer) {
        ui.focus(widget.id);
        editor.follow_pointer(*pointer - area.top_left() + state.scroll);
    }
    const bool focused = ui.focused() == widget.id && ui.enabled() && !ui.blocked();
    const bool tabbed_into =
        focused && !state.was_focused && context.focus.by_keyboard() && !options.wrap_width;
    state.was_focused = focused;
    if (options.select_all || tabbed_into) editor.select_all();
    // Read after select_all, so that selecting everything does not by itself scroll a text of
    // several lines to its end.
    const std::size_t caret_before = state.caret;
    if (focused) {
        ui.input().take_if([&](const Event& event) { return editor.take(event); });
    } else {
        state.composition.clear();
    }

    const TextView view = editor.view();
    const float height = line_height(options.style);
    const Rect caret = Rect::at(view.locate(state.caret, state.composition.size()), {CARET_WIDTH, height});
    if (!options.wrap_width) {
        const float end = options.keep_end ? std::max(0.0F, view.size().width - area.width()) : 0;
        state.scroll =
            focused ? scroll_to_show(state.scroll, caret, view.size(), area.size()) : Point{end, 0};
    } else {
        const float range = std::max(0.0F, view.size().height - area.height());
        // The wheel is left alone when the whole text fits, so that a scroll area around the field
        // can take it.
        if (widget.hovered && range > 0) {
            while (const auto wheel = ui.input().take<WheelEvent>())
                state.scroll.y -= wheel->notches.y * height;
        }
        // The view follows the caret just when something moved it or the text, so the wheel can
        // scroll the caret out of sight.
        const bool follows_caret = widget.held || editor.result.changed || state.caret != caret_before;
        state.scroll.y = follows_caret ? scroll_to_show(state.scroll, caret, view.size(), area.size()).y
                                       : std::clamp(state.scroll.y, 0.0F, range);
    }

    // One unit wider on both sides, so that a caret at the very edge is not cut off.
    const Painter painter = ui.painter().clipped(area.inset(-1, 0));
    const Point origin = area.top_left() - state.scroll;
    view.paint(painter, origin, focused ? editor.from() : 0, focused ? editor.to() : 0);
    if (focused && !buffer.is_read_only()) {
        const Rect shown = caret.moved(origin);
        ui.set_caret(shown);
        // The caret does not blink, so that an idle window draws nothing.
        if (ui.input().window_focused()) painter.fill(shown.inset(0, 1), theme::STRONG_TEXT);
        // Underlines the composition, from the caret's position in the text to the caret as shown;
        // without a composition the line has no width.
        painter.fill({origin.x + view.locate(state.caret).x, shown.bottom - 1, shown.left, shown.bottom},
                     theme::TEXT);
    }
    editor.result.composing = !state.composition.empty();
    return editor.result;
}

}  // namespace brisvane::ui::detail
