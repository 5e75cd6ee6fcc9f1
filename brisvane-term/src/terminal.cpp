/*
 * Passes the calls of the terminal's users on to the state behind it. Output bytes go through the
 * parser to the interpreter, which changes the emulator, and the effects gathered there are
 * returned. Views, selections and copies are read from the page in use. Images take a round trip:
 * requests are taken out, decoded by the caller and stored if they are still wanted.
 */
#include "brisvane/term/terminal.hpp"

#include <algorithm>

#include "emulator.hpp"
#include "interpreter.hpp"
#include "parser.hpp"
#include "screen_copier.hpp"

namespace brisvane::term {
namespace {

/// Far beyond what the settings allow, and far enough below the range of a line number.
constexpr std::uint32_t MAX_HISTORY_LINES = 1 << 24;

GridSize at_least_smallest(GridSize size) {
    return {std::max(size.columns, SMALLEST_GRID.columns), std::max(size.rows, SMALLEST_GRID.rows)};
}

int history_limit(const TerminalSettings& settings) {
    // The limit is applied before the cast, so a setting of 4000000000 gives 16777216 lines and
    // not a negative number.
    return static_cast<int>(std::min(settings.scrollback_lines, MAX_HISTORY_LINES));
}

}  // namespace

// Lives on the heap, so that the emulator the interpreter was given stays at its address when the
// terminal is moved.
struct Terminal::State {
    explicit State(const TerminalOptions& options)
        : emulator{.screen = Screen(at_least_smallest(options.size), history_limit(options.settings)),
                   .cell = options.cell,
                   .colors = ColorTable(options.settings.palette),
                   .images = ImageStore(options.settings.images),
                   .clipboard_limit = options.osc52_write ? options.osc52_max_bytes : 0} {}

    Page& page() { return emulator.screen.page(); }

    // Must be declared before `interpreter`, which is built from it.
    Emulator emulator;
    Interpreter interpreter{emulator};
    Parser parser;
};

Terminal::Terminal(const TerminalOptions& options) : state_(std::make_unique<State>(options)) {}
Terminal::Terminal(Terminal&& other) noexcept = default;
Terminal& Terminal::operator=(Terminal&& other) noexcept = default;
// Defined where `State` is complete, as its deletion needs the whole type.
Terminal::~Terminal() = default;

TerminalOutput Terminal::filter_output_bytes(ByteView bytes) {
    // The parser lives on between calls, so a sequence may be split anywhere between two pieces of
    // output.
    state_->parser.feed(chars_of(bytes), state_->interpreter);
    return state_->emulator.output.take();
}

void Terminal::resize_terminal(GridSize size, CellPixels cell) {
    Emulator& emulator = state_->emulator;
    // The cell is stored even if the grid keeps its size, as a change of font can alter the one
    // without the other.
    emulator.cell = cell;
    size = at_least_smallest(size);
    // The size is raised to the smallest first, so repeated requests below it do not resize the
    // screen again.
    if (size != emulator.screen.size()) emulator.screen.resize(size);
}

void Terminal::apply_settings(const TerminalSettings& settings) {
    Emulator& emulator = state_->emulator;
    // The limit goes to the main page even while the alternate one is shown.
    emulator.screen.main_page().set_history_limit(history_limit(settings));
    emulator.colors.set_palette(settings.palette);
    // Comes after the history limit, which can remove lines with images, and before the image
    // limits, so that images without cells are gone when the new budget is applied.
    emulator.screen.drop_unused_attachments();
    emulator.images.set_limits(settings.images);
}

GridSize Terminal::size() const {
    return state_->emulator.screen.size();
}

Viewport Terminal::viewport() const {
    return {size(), state_->page().history_lines(), state_->page().display_offset()};
}

InputModes Terminal::input_modes() const {
    return input_modes_of(state_->emulator.modes, state_->emulator.screen);
}

void Terminal::copy_screen(ScreenCopy& copy) const {
    copy_visible_rows(state_->emulator, copy);
}

ScreenCopy Terminal::copy_screen() const {
    ScreenCopy copy;
    copy_screen(copy);
    return copy;
}

void Terminal::apply_scroll(const ScrollRequest& request) {
    state_->page().scroll_view(request);
}

void Terminal::scroll_to_bottom() {
    apply_scroll(ScrollStep::Bottom);
}

void Terminal::start_selection(SelectionKind kind, Point point, Side side) {
    Page& page = state_->page();
    page.selection().emplace(page, kind, point, side);
}

void Terminal::extend_selection(Point point, Side side) {
    Page& page = state_->page();
    // Without a selection there is nothing to extend, and the call does nothing.
    if (auto& selection = page.selection()) selection->extend(page, point, side);
}

void Terminal::clear_selection() {
    state_->page().selection().reset();
}

bool Terminal::has_selection() const {
    const auto& selection = state_->page().selection();
    // A selection that was started but covers no cells yet, as after a plain click, does not
    // count.
    return selection && !selection->is_empty();
}

std::optional<std::string> Terminal::selected_text() const {
    const auto& selection = state_->page().selection();
    if (!selection || selection->is_empty()) return std::nullopt;
    return selection->text(state_->page());
}

std::vector<ImageRequest> Terminal::take_image_requests() {
    return state_->emulator.images.take_requests();
}

bool Terminal::wants_image(ImageId id) {
    // Unused attachments go first, so an image whose last cell was overwritten is no longer
    // wanted.
    state_->emulator.screen.drop_unused_attachments();
    return state_->emulator.images.is_wanted(id);
}

void Terminal::store_inline_image(DecodedImage decoded) {
    state_->emulator.screen.drop_unused_attachments();
    state_->emulator.images.store(std::move(decoded));
}

}  // namespace brisvane::term
