#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "glyph.hpp"
#include "glyph_row.hpp"
#include "images/placement.hpp"
#include "style.hpp"
#include "trivial_vector.hpp"

namespace brisvane::term {

/// The style of cells that were never given one, named so that comparing with it or passing it builds no
/// style on the stack.
inline constexpr Style DEFAULT_STYLE{};

/// A character followed by its combining marks.
using Cluster = std::u32string;
using Attachment = std::variant<Cluster, ImageRow>;

/// Neighbouring cells of one style: those up to `end`, from where the run before ends. It is the style's 16
/// bytes with the end in their spare two, so that a row's runs are small, aligned and each moved in one step.
/// It is kept as a value that the compiler holds in a vector register, so that a run is made whole there and
/// written at once: one written in parts and then read whole, as the next run added reads the last, would
/// hold that read up.
class StyleRun {
public:
    StyleRun() = default;
    StyleRun(const Style& style, int end) : lanes_(std::bit_cast<Lanes>(style)) { set_end(end); }

    [[nodiscard]] Style style() const {
        Lanes lanes = lanes_;
        lanes[END] = 0;
        return std::bit_cast<Style>(lanes);
    }
    [[nodiscard]] int end() const { return lanes_[END]; }
    void set_end(int end) { lanes_[END] = static_cast<std::uint16_t>(end); }
    /// Whether its cells have this style, whatever their ends.
    [[nodiscard]] bool has_style(const Style& style) const {
        return same_look(lanes_, std::bit_cast<Lanes>(style));
    }
    [[nodiscard]] bool has_style_of(const StyleRun& other) const { return same_look(lanes_, other.lanes_); }

    bool operator==(const StyleRun& other) const { return has_style_of(other) && end() == other.end(); }

private:
    /// The style's bytes in pairs; the spare ones are the last.
    using Lanes = std::uint16_t __attribute__((vector_size(16)));
    static constexpr int END = 7;

    /// Compares all but the spare bytes, as two words.
    static bool same_look(Lanes one, Lanes other) {
        constexpr std::uint64_t NOT_END = (std::uint64_t{1} << 48) - 1;
        const auto words = std::bit_cast<std::array<std::uint64_t, 2>>(one ^ other);
        return (words[0] | (words[1] & NOT_END)) == 0;
    }

    Lanes lanes_{};
};

static_assert(sizeof(StyleRun) == 16 && offsetof(Style, spare) == 14 &&
              std::endian::native == std::endian::little);

/// A row of cells. It stores them only as far as they were written, and their styles as runs only as far as
/// one was set, so a line of plain text costs four bytes a character and an empty one nothing. No change
/// leaves half of a wide character behind.
///
/// Reading a line that was just written over can change how it keeps its styles, so it is read, as it is
/// changed, by one thread at a time.
class Line {
public:
    static constexpr std::size_t MAX_COMBINING_MARKS = 16;

    Line() = default;
    Line(const Line&) = default;
    Line& operator=(const Line&) = default;
    /// The line moved from is left empty. Moving one costs what moving its buffers costs, as the screen moves
    /// each row of a scrolling region on every line feed.
    Line(Line&& other) noexcept { swap(*this, other); }
    Line& operator=(Line&& other) noexcept {
        if (this == &other) return *this;
        glyphs_ = std::move(other.glyphs_);
        runs_ = std::move(other.runs_);
        attachments_ = std::move(other.attachments_);
        wrapped_ = std::exchange(other.wrapped_, false);
        piece_run_ = other.piece_run_;
        rewritten_to_ = std::exchange(other.rewritten_to_, NOT_REWRITING);
        written_ = other.written_;
        fresh_ = other.fresh_;
        return *this;
    }
    friend void swap(Line& one, Line& other) noexcept {
        swap(one.glyphs_, other.glyphs_);
        one.runs_.swap(other.runs_);
        one.attachments_.swap(other.attachments_);
        std::swap(one.wrapped_, other.wrapped_);
        std::swap(one.piece_run_, other.piece_run_);
        std::swap(one.rewritten_to_, other.rewritten_to_);
        std::swap(one.written_, other.written_);
        std::swap(one.fresh_, other.fresh_);
    }
    ~Line() = default;

    /// The cells from here on are empty and have the default style.
    [[nodiscard]] int length() const { return static_cast<int>(glyphs_.size()); }
    /// The cells from here on are empty, but may have a background.
    [[nodiscard]] int text_length() const;

    [[nodiscard]] Glyph glyph(int column) const { return column < length() ? glyphs_[column] : Glyph(); }
    /// For the rare reader of one cell; those that read a row in order walk `style_runs` instead.
    [[nodiscard]] Style style(int column) const;
    /// The styles from the first cell on, in order. The cells after the last run have the default style.
    [[nodiscard]] std::span<const StyleRun> style_runs() const {
        settle();
        return runs_;
    }
    /// The character of a cell without its marks; a space if it has none.
    [[nodiscard]] char32_t character(int column) const;
    [[nodiscard]] std::u32string_view marks(int column) const;
    /// Null unless the cell is part of a picture.
    [[nodiscard]] const ImageRow* image_row(int column) const;
    [[nodiscard]] bool has_attachments() const { return !attachments_.empty(); }

    /// Whether its text goes on in the next line.
    [[nodiscard]] bool is_wrapped() const { return wrapped_; }
    void set_wrapped(bool wrapped) { wrapped_ = wrapped; }

    /// Gives `count` cells (at least one) a style, and returns their glyphs for the caller to fill.
    [[gnu::always_inline]] std::span<Glyph> overwrite(int column, int count, const Style& style) {
        // Text that goes on at the end, as most does, has nothing to break, and at most extends the last run.
        if (column != length()) return overwrite_within(column, count, style);
        return overwrite_at_end(column, count, style);
    }
    /// Adds a combining mark to the character that covers a cell.
    void add_mark(int column, char32_t mark);
    /// Shows the first `count` cells of a picture's row.
    void put_image_row(int column, int count, ImageRow row);
    /// Copies cells of another line, which must not begin or end within a wide character.
    void append(const Line& source, int from, int count);

    /// Keeps the memory, for the text that comes next.
    void clear() {
        glyphs_.clear();
        runs_.clear();
        rewritten_to_ = NOT_REWRITING;
        if (!attachments_.empty()) attachments_.clear();
        wrapped_ = false;
    }
    /// Removes the cells from `column` on.
    void truncate(int column);
    /// Empties the cells from `from` up to `to`, and gives them the style `blank`.
    void erase(int from, int to, const Style& blank);
    /// Shifts cells to the right; those that pass `width` are lost.
    void insert_cells(int column, int count, int width, const Style& blank);
    /// Shifts cells to the left; blank ones come in at `width`.
    void delete_cells(int column, int count, int width, const Style& blank);

    /// Lets go of what belonged to cells that were overwritten.
    void drop_unused_attachments() {
        if (!attachments_.empty()) drop_attachments_of_overwritten_cells();
    }

private:
    friend class PackedLine;

    /// Where the last run ends, once the runs are whole.
    [[nodiscard]] int styled() const { return runs_.empty() ? 0 : runs_.back().end(); }
    /// Empties the wide character, if any, whose second half is at `column`.
    void break_wide_character(int column);
    /// The run that holds `column`, which must be before the end of the last.
    [[nodiscard]] std::size_t run_holding(int column) const;
    /// Gets the runs ready for cells to be written over them from `column`, where the last piece written in
    /// place ended or the row begins, and says true; else says false.
    bool follows_piece(int column);
    /// Styles the cells from `from` up to `to` in place.
    void set_styles(int from, int to, const Style& style);
    /// Makes the runs whole again after cells were written over them, before anything else reads or changes
    /// them.
    void settle() const {
        if (rewritten_to_ != NOT_REWRITING) close_rewritten_runs();
    }
    void close_rewritten_runs() const;
    [[nodiscard]] auto at(std::size_t run) const { return runs_.begin() + static_cast<std::ptrdiff_t>(run); }
    /// Styles cells from the end of the last run or after it, in a style other than the default.
    void add_styles(int from, int to, const Style& style);
    /// Gives the cells from `column` on the default style.
    void cut_styles(int column);
    /// Moves the styles from `column` on `count` cells to the right, or to the left over the cells after
    /// `column`, as cells are inserted or deleted.
    void shift_styles_right(int column, int count);
    void shift_styles_left(int column, int count);
    /// Keeps the last run from having the default style, which the cells after the runs have anyway.
    void drop_default_last_run() const;
    std::span<Glyph> overwrite_within(int column, int count, const Style& style);
    std::span<Glyph> overwrite_at_end(int column, int count, const Style& style) {
        if (style != DEFAULT_STYLE) add_styles(column, column + count, style);
        return glyphs_.extend(count);
    }
    void drop_attachments_of_overwritten_cells();
    std::size_t attach(Attachment attachment);

    static constexpr int NOT_REWRITING = -1;

    GlyphRow glyphs_;
    /// Each ends after the one before, which has another style, and none after the last glyph. The last is
    /// never of the default style, which the cells after it have anyway.
    ///
    /// While cells are written over them, one piece after another as a program redraws a row, the runs are
    /// not whole. A piece is styled in place unless it begins at the row's start or where the piece before
    /// it ended; from then on, the first `written_` runs are those before it, the old ones follow up to
    /// `fresh_`, and the new ones come after them, added at the end as text at the end of a line adds them.
    /// Old runs that end under the cells are left where they are, and dropped only once something else reads
    /// or changes the runs (`settle`), which all else does first; then the new runs take their place, and the
    /// old ones that go on past the cells begin where the new ones end. Until then the first new run may have
    /// the style of the run before it, and the last that of the old one after it, or be the last and of the
    /// default style.
    mutable TrivialVector<StyleRun> runs_;
    std::vector<Attachment> attachments_;
    bool wrapped_ = false;
    /// The run that a piece written within the runs, in place, ended with. Should the next piece begin where
    /// that run still ends, as a row redrawn in pieces does, the runs after it are written over.
    std::uint16_t piece_run_ = 0;
    /// Where the cells last written over the runs end, while the runs are not whole.
    mutable int rewritten_to_ = NOT_REWRITING;
    std::uint32_t written_ = 0;
    std::uint32_t fresh_ = 0;
};

}  // namespace brisvane::term
