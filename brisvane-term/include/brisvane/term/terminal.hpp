#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "brisvane/base/bytes.hpp"
#include "brisvane/term/images.hpp"
#include "brisvane/term/input.hpp"
#include "brisvane/term/options.hpp"
#include "brisvane/term/output.hpp"
#include "brisvane/term/screen_copy.hpp"
#include "brisvane/term/view.hpp"

namespace brisvane::term {

/// An xterm-256color terminal: bytes in, screen and effects out. It does no I/O, knows no clock and has no
/// lock of its own. No operation fails: input that makes no sense is ignored, and places are clamped.
class Terminal {
public:
    explicit Terminal(const TerminalOptions& options);
    Terminal(Terminal&& other) noexcept;
    Terminal& operator=(Terminal&& other) noexcept;
    ~Terminal();

    /// Carries out what the remote side sent, which may be cut into chunks anywhere. All complete text is on
    /// the screen on return: nothing is held back for later.
    TerminalOutput filter_output_bytes(ByteView bytes);

    /// Re-wraps the main screen and its history. A size below `SMALLEST_GRID` is raised to it.
    void resize_terminal(GridSize size, CellPixels cell);
    /// Drops what lower limits leave no room for. Colours that the remote side set stay as they are.
    void apply_settings(const TerminalSettings& settings);

    [[nodiscard]] GridSize size() const;
    [[nodiscard]] Viewport viewport() const;
    [[nodiscard]] InputModes input_modes() const;

    /// Replaces `copy` with the rows in view, reusing its memory.
    void copy_screen(ScreenCopy& copy) const;
    [[nodiscard]] ScreenCopy copy_screen() const;

    /// Moves the view. While it is scrolled back it stays on its text as output arrives.
    void apply_scroll(const ScrollRequest& request);
    void scroll_to_bottom();

    /// Replaces the selection. It stays on its text as output arrives.
    void start_selection(SelectionKind kind, Point point, Side side);
    /// Moves the free end of the selection, if there is one.
    void extend_selection(Point point, Side side);
    void clear_selection();
    /// Whether any cell is selected.
    [[nodiscard]] bool has_selection() const;
    /// The selected lines without trailing blanks, joined by line feeds except where they were wrapped.
    [[nodiscard]] std::optional<std::string> selected_text() const;

    /// The pictures that have arrived since the last call, for `decode_inline_image`.
    [[nodiscard]] std::vector<ImageRequest> take_image_requests();
    /// Whether the screen or the history still has a cell of the picture, so that decoding it is worthwhile.
    [[nodiscard]] bool wants_image(ImageId id);
    /// Shows a decoded picture, and drops the oldest ones while they take more than the terminal's budget.
    void store_inline_image(DecodedImage decoded);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace brisvane::term
