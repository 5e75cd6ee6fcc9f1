/*
 * Checks `Line` against a slow model that stores each cell in full, and checks that packing and
 * moving a line lose nothing. The random test applies every step to a line and to its model, then
 * compares length, cells and style runs. Some steps go uncompared on purpose, so that the next one
 * meets runs still being written. The other tests build lines with known runs and compare those
 * runs after a round trip through `PackedLine`, a move or a swap.
 */
#include "line.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "packed_line.hpp"

namespace brisvane::term {
namespace {

// Kept small so that random edits often meet the end of the line and both halves of wide
// characters.
constexpr int WIDTH = 20;

/// What a line answers for one cell, kept a cell at a time.
struct Cell {
    // A Spacer is the right half of the Wide cell just before it, and the two are written and
    // blanked together. An Empty cell can still carry a style.
    enum class Kind : std::uint8_t { Empty, Narrow, Wide, Spacer, Gap } kind = Kind::Empty;
    // Stays 0 for Empty, Spacer and Gap cells, as `cell_of` leaves it unset for them too and the
    // comparison covers every member.
    char32_t character = 0;
    std::u32string marks;
    Style style;

    bool operator==(const Cell&) const = default;
};

/// A line as a plain row of cells, changed by the rules that `Line` keeps.
class ModelLine {
public:
    [[nodiscard]] int length() const { return static_cast<int>(cells_.size()); }
    // Columns past the end answer as unstyled blanks, which lets the other methods look at an edge
    // without checking the length first.
    [[nodiscard]] Cell cell(int column) const { return column < length() ? cells_[column] : Cell(); }

    // The range may begin past the end, and the cells in between become unstyled blanks: two cells
    // at 6 in a line of 3 make it 8 long, with 3 to 5 blank. A Wide kind needs a count of 2, as it
    // fills `column` and the cell after it.
    void overwrite(int column, int count, const Style& style, Cell::Kind kind, char32_t character) {
        // Both edges may cut a wide character. With one at 7 and 8, writing three cells at 5
        // covers only its left half, so the half at 8 has to become a blank too.
        break_wide_character(column);
        break_wide_character(column + count);
        if (column + count > length()) cells_.resize(column + count);
        for (int at = column; at < column + count; ++at) cells_[at] = {.style = style};
        if (kind == Cell::Kind::Wide) {
            cells_[column] = {.kind = kind, .character = character, .style = style};
            // Only the kind is set, so the spacer keeps the style that the loop above gave it.
            cells_[column + 1].kind = Cell::Kind::Spacer;
        } else if (kind != Cell::Kind::Empty) {
            for (int at = column; at < column + count; ++at) {
                cells_[at].kind = kind;
                cells_[at].character = kind == Cell::Kind::Gap ? 0 : character;
            }
        }
    }
    // A mark on a spacer belongs to the wide character at its left, and one on a blank turns the
    // blank into a space that carries it. Gaps and cells with the full number of marks ignore it.
    void add_mark(int column, char32_t mark) {
        if (column >= length()) cells_.resize(column + 1);
        // Must come before the reference is taken, or the mark would land on the spacer.
        if (cells_[column].kind == Cell::Kind::Spacer) --column;
        Cell& cell = cells_[column];
        if (cell.kind == Cell::Kind::Gap || cell.marks.size() >= Line::MAX_COMBINING_MARKS) return;
        if (cell.kind == Cell::Kind::Empty)
            cell = {.kind = Cell::Kind::Narrow, .character = U' ', .style = cell.style};
        cell.marks.push_back(mark);
    }
    // Cutting between the halves of a wide character leaves its left cell as a styled blank: with
    // one at 4 and 5, `truncate(5)` keeps column 4 but not the character. A column at or past the
    // end changes nothing.
    void truncate(int column) {
        break_wide_character(column);
        if (column < length()) cells_.resize(column);
    }
    void erase(int from, int to, const Style& blank) {
        if (from >= to) return;
        // Unstyled blanks at the end are not stored, so the line gets shorter. With a styled blank
        // it grows instead, if `to` lies beyond its end.
        if (to >= length() && blank == Style()) return truncate(from);
        overwrite(from, to - from, blank, Cell::Kind::Empty, 0);
    }
    // Cells pushed past `width` are lost. Inserting 4 at column 18 of 20 is cut down to 2, the
    // line is truncated to 18, and only blanks remain to be written.
    void insert_cells(int column, int count, int width, const Style& blank) {
        count = std::min(count, width - column);
        break_wide_character(column);
        truncate(width - count);
        // These cells only make room, and the erase below gives them their style. When `column` is
        // at or past the end there is nothing to shift, and the iterator would be out of range.
        if (column < length()) cells_.insert(cells_.begin() + column, count, Cell());
        erase(column, column + count, blank);
    }
    void delete_cells(int column, int count, int width, const Style& blank) {
        count = std::min(count, width - column);
        // A gap has its place in the last column only. It is cut off first, or it would slide left
        // along with the text.
        truncate(cell(width - 1).kind == Cell::Kind::Gap ? width - 1 : width);
        // Both edges are mended before the cells close up, as afterwards a half would stand next
        // to a stranger. Deleting 3 at column 5 moves column 8 to 5, and 17 to 19 of a width of 20
        // are then blanked.
        break_wide_character(column);
        break_wide_character(column + count);
        if (column < length())
            cells_.erase(cells_.begin() + column, cells_.begin() + std::min(column + count, length()));
        erase(width - count, width, blank);
    }
    void append(const ModelLine& source, int from, int count) {
        // Reads through `cell`, so columns past the end of the source are appended as blanks.
        for (int column = from; column < from + count; ++column) cells_.push_back(source.cell(column));
    }
    void clear() { cells_.clear(); }

private:
    // Acts only when `column` is a right half, which means that an edge just before it splits the
    // character. Each half becomes a blank in its own style. Column 0 holds no spacer, so `column
    // - 1` is valid.
    void break_wide_character(int column) {
        if (cell(column).kind == Cell::Kind::Spacer) {
            cells_[column - 1] = {.style = cells_[column - 1].style};
            cells_[column] = {.style = cells_[column].style};
        }
    }

    std::vector<Cell> cells_;
};

// Character and marks are asked only of glyphs that hold text. The style is asked for every
// column, even one past the end, where the model answers the default.
Cell cell_of(const Line& line, int column) {
    const Glyph glyph = line.glyph(column);
    Cell cell{.style = line.style(column)};
    if (glyph.is_spacer()) {
        cell.kind = Cell::Kind::Spacer;
    } else if (glyph.kind() == Glyph::Kind::Gap) {
        cell.kind = Cell::Kind::Gap;
    } else if (!glyph.is_empty()) {
        cell.kind = glyph.is_wide() ? Cell::Kind::Wide : Cell::Kind::Narrow;
        cell.character = line.character(column);
        cell.marks = line.marks(column);
    }
    return cell;
}

/// Compares every cell, and checks that the runs, walked in order, give the styles that each cell answers and
/// that each has a style of its own, the last not the default.
void expect_same(const Line& line, const ModelLine& model, const std::string& step) {
    ASSERT_EQ(line.length(), model.length()) << step;
    // Goes one column past the widest possible line, to check the answer beyond the end as well.
    for (int column = 0; column <= WIDTH; ++column)
        ASSERT_EQ(cell_of(line, column), model.cell(column)) << step << ", column " << column;
    int begin = 0;
    // A run holds only its exclusive end and begins where the one before it ended. Runs may stop
    // short of the line's length, and the cells after them have the default style.
    for (const StyleRun& run : line.style_runs()) {
        ASSERT_GT(run.end(), begin) << step;
        if (begin > 0)
            ASSERT_NE(run.style(), line.style(begin - 1)) << step << ", runs of one style at " << begin;
        for (int column = begin; column < run.end(); ++column)
            ASSERT_EQ(run.style(), line.style(column)) << step;
        begin = run.end();
    }
    ASSERT_LE(begin, line.length()) << step;
    if (begin > 0) ASSERT_NE(line.style(begin - 1), DEFAULT_STYLE) << step << ", a default run at the end";
}

TEST(Line, AnswersForEveryCellWhatAPlainRowOfCellsWould) {
    Style red;
    red.foreground = Color::basic(1);
    Style bold_on_blue;
    bold_on_blue.background = Color::direct(0, 0, 200);
    bold_on_blue.set(Attribute::Bold, true);
    const std::array<Style, 3> styles{DEFAULT_STYLE, red, bold_on_blue};

    for (std::uint32_t seed = 0; seed < 200; ++seed) {
        std::mt19937 random(seed);
        // `end` must be positive. The generator's sequence is fixed by the standard and the
        // remainder adds nothing that depends on the library, so a seed and step from a failure
        // message can be replayed. One more draw anywhere shifts all the steps after it.
        const auto below = [&](int end) { return static_cast<int>(random() % static_cast<unsigned>(end)); };
        const auto any_style = [&] { return styles[below(3)]; };
        // Two lines, so that either can be appended to the other.
        std::array<Line, 2> lines;
        std::array<ModelLine, 2> models;
        // What steps left unchecked did, which the next check covers.
        std::string unchecked;
        for (int step = 0; step < 300; ++step) {
            const int which = below(2);
            Line& line = lines[which];
            ModelLine& model = models[which];
            const int column = below(WIDTH);
            const int count = 1 + below(4);
            const Style style = any_style();
            std::string done;
            // Reading a line's styles makes its runs whole, so some steps leave them to the next.
            bool checked = true;
            switch (below(12)) {
                case 0:
                case 1: {
                    // Text, at the end as most is, or anywhere within the width.
                    const int at = below(2) == 0 ? std::min(line.length(), WIDTH - 1) : column;
                    const int cells = std::min(count, WIDTH - at);
                    const auto character = static_cast<char32_t>('a' + below(26));
                    // `overwrite` hands back the cells for the caller to fill, while the model
                    // takes the character as an argument.
                    for (Glyph& glyph : line.overwrite(at, cells, style)) glyph = Glyph::narrow(character);
                    model.overwrite(at, cells, style, Cell::Kind::Narrow, character);
                    done = "text at " + std::to_string(at);
                    break;
                }
                case 2: {
                    // At most column 18, so that both halves fit within the width.
                    const int at = std::min(below(2) == 0 ? line.length() : column, WIDTH - 2);
                    const auto cells = line.overwrite(at, 2, style);
                    cells[0] = Glyph::wide(U'日');
                    cells[1] = Glyph::spacer();
                    model.overwrite(at, 2, style, Cell::Kind::Wide, U'日');
                    done = "wide character at " + std::to_string(at);
                    break;
                }
                case 3:
                    line.overwrite(WIDTH - 1, 1, style)[0] = Glyph::gap();
                    model.overwrite(WIDTH - 1, 1, style, Cell::Kind::Gap, 0);
                    done = "gap";
                    break;
                case 4:
                    line.add_mark(column, U'\u0301');
                    model.add_mark(column, U'\u0301');
                    done = "mark at " + std::to_string(column);
                    break;
                case 5: {
                    const int to = below(2) == 0 ? WIDTH : std::min(column + count * 3, WIDTH);
                    line.erase(column, to, style);
                    model.erase(column, to, style);
                    done = "erase " + std::to_string(column) + " to " + std::to_string(to);
                    break;
                }
                case 6:
                    line.insert_cells(column, count, WIDTH, style);
                    model.insert_cells(column, count, WIDTH, style);
                    done = "insert " + std::to_string(count) + " at " + std::to_string(column);
                    break;
                case 7:
                    line.delete_cells(column, count, WIDTH, style);
                    model.delete_cells(column, count, WIDTH, style);
                    done = "delete " + std::to_string(count) + " at " + std::to_string(column);
                    break;
                case 8:
                    line.truncate(column);
                    model.truncate(column);
                    done = "truncate at " + std::to_string(column);
                    break;
                case 9: {
                    // Re-wrapping copies whole characters from the start of a line.
                    const Line& source = lines[1 - which];
                    int from = std::min(column, source.length());
                    // Starts on a whole character. At the source's end the glyph is a blank, so
                    // `from` stays.
                    if (source.glyph(from).is_spacer()) --from;
                    int cells = std::min(source.length() - from, WIDTH - line.length());
                    // Ends on a whole character too. With a wide one at 6 and 7, taking 3 cells
                    // from 4 would end between its halves, so 2 are taken.
                    if (cells > 0 && source.glyph(from + cells).is_spacer()) --cells;
                    // Nothing to copy or no room for it. Clearing the target gives later appends
                    // room again.
                    if (cells <= 0) {
                        line.clear();
                        model.clear();
                        done = "clear";
                        break;
                    }
                    line.append(source, from, cells);
                    model.append(models[1 - which], from, cells);
                    done = "append " + std::to_string(cells) + " from " + std::to_string(from);
                    break;
                }
                case 10: {
                    PackedLine packed;
                    packed.pack(line);
                    // Packing has to leave the line empty. The model is not touched, as the round
                    // trip must change nothing.
                    ASSERT_EQ(line.length(), 0);
                    packed.unpack(line);
                    done = "pack and unpack";
                    break;
                }
                case 11: {
                    // A row redrawn in place, each piece from where the one before ended, as full-screen
                    // programs do, and checked only once it is done, if then.
                    int at = below(2) == 0 ? 0 : column;
                    // Lies between `at` + 1 and the width: from 15, the draw of 0 to 4 gives 16 to
                    // 20.
                    const int end = at + 1 + below(WIDTH - at);
                    done = "redrawn from " + std::to_string(at) + " to " + std::to_string(end) + " as";
                    while (at < end) {
                        const int cells = std::min(1 + below(4), end - at);
                        const Style piece = any_style();
                        // A wide character takes 2 cells, even where more were drawn.
                        if (cells >= 2 && below(4) == 0) {
                            const auto wide = line.overwrite(at, 2, piece);
                            wide[0] = Glyph::wide(U'日');
                            wide[1] = Glyph::spacer();
                            model.overwrite(at, 2, piece, Cell::Kind::Wide, U'日');
                            at += 2;
                        } else {
                            const auto character = static_cast<char32_t>('a' + below(26));
                            for (Glyph& glyph : line.overwrite(at, cells, piece))
                                glyph = Glyph::narrow(character);
                            model.overwrite(at, cells, piece, Cell::Kind::Narrow, character);
                            at += cells;
                        }
                        done += " " + std::to_string(at);
                    }
                    checked = below(2) == 0;
                    break;
                }
            }
            if (!checked) {
                unchecked += done + ", then ";
                continue;
            }
            expect_same(
                line, model,
                "seed " + std::to_string(seed) + ", step " + std::to_string(step) + ": " + unchecked + done);
            unchecked.clear();
            // A failed ASSERT in `expect_same` only leaves that function, so the test has to stop
            // itself here.
            if (testing::Test::HasFatalFailure()) return;
        }
    }
}

TEST(Line, KeepsEveryStyleAndLengthOfRunInTheHistory) {
    // Each colour of each kind at the edges of its values, after one of another kind or of its own, and runs
    // of lengths whose count takes one, two or three bytes once packed.
    const std::array colors{
        Color(),
        Color::basic(0),
        Color::basic(7),
        Color::indexed(0),
        Color::indexed(255),
        Color::direct(0, 0, 0),
        Color::direct(255, 255, 255),
        Color::direct(1, 128, 254),
    };
    std::vector<Style> styles;
    for (const Color foreground : colors) {
        // Gives 8 × 8 pairs of colours with two styles each, 128 in all, and the one with every
        // attribute makes 129.
        for (const Color background : colors) {
            styles.push_back({.foreground = foreground, .background = background});
            styles.push_back({.foreground = foreground,
                              .background = background,
                              .underline_color = foreground,
                              .underline = UnderlineKind::Curly});
        }
    }
    Style every_attribute{.underline_color = Color::direct(255, 0, 255), .underline = UnderlineKind::Dashed};
    for (const Attribute attribute : {Attribute::Bold, Attribute::Faint, Attribute::Italic,
                                      Attribute::Inverse, Attribute::Hidden, Attribute::Strikeout})
        every_attribute.set(attribute, true);
    styles.push_back(every_attribute);

    // 127 and 128 lie on either side of 2 to the 7th, 16'383 and 16'384 on either side of 2 to the
    // 14th, where a count stored seven bits to a byte grows by one byte.
    for (const int length : {1, 2, 127, 128, 129, 16'383, 16'384, 32'000}) {
        Line line;
        // The first run is of the default style, which is written too when another follows it. The long run
        // is one of another style.
        for (std::size_t which = 0; which < styles.size(); ++which) {
            // The other runs take 1 to 3 cells in turn, 256 together, so the longest line has 2 ×
            // 32'000 + 256 = 64'256 cells.
            const int cells = which == 0 || which == 3 ? length : 1 + static_cast<int>(which % 3);
            std::ranges::fill(line.overwrite(line.length(), cells, styles[which]), Glyph::narrow('x'));
        }
        // Copied first, because packing empties the line and its runs with it.
        const std::vector<StyleRun> runs(line.style_runs().begin(), line.style_runs().end());
        const int cells = line.length();
        PackedLine packed;
        packed.pack(line);
        packed.unpack(line);
        EXPECT_EQ(line.length(), cells) << length;
        EXPECT_EQ(std::vector(line.style_runs().begin(), line.style_runs().end()), runs) << length;
    }
}

TEST(Line, MovedWhileWrittenOverKeepsItsRunsAndLeavesAnEmptyLine) {
    Style red;
    red.foreground = Color::basic(1);
    Style blue;
    blue.foreground = Color::basic(4);
    Line line;
    line.overwrite(0, 10, red);
    // Written over from the left, as a row redrawn in place.
    line.overwrite(0, 3, blue);
    line.overwrite(3, 2, DEFAULT_STYLE);

    // No style has been read since the last write, so the move must carry over runs that are still
    // unfinished. The ends expected next are exclusive: blue to 3, default to 5, red to 10.
    Line moved = std::move(line);
    const std::vector<StyleRun> expected{{blue, 3}, {DEFAULT_STYLE, 5}, {red, 10}};
    EXPECT_EQ(std::vector(moved.style_runs().begin(), moved.style_runs().end()), expected);
    EXPECT_EQ(line.length(), 0);  // NOLINT(bugprone-use-after-move): a line moved from is empty, and usable
    EXPECT_TRUE(line.style_runs().empty());
    line.overwrite(0, 2, red);
    EXPECT_EQ(line.style(1), red);
    EXPECT_EQ(line.style(2), DEFAULT_STYLE);

    // As the rows of a scrolling region change places, each perhaps while it is written over.
    line.overwrite(1, 1, blue);
    swap(line, moved);
    EXPECT_EQ(std::vector(line.style_runs().begin(), line.style_runs().end()), expected);
    const std::vector<StyleRun> swapped{{red, 1}, {blue, 2}};
    EXPECT_EQ(std::vector(moved.style_runs().begin(), moved.style_runs().end()), swapped);
    // Written just before the move, so that assignment too meets a line with a write in progress.
    moved.overwrite(0, 1, blue);
    line = std::move(moved);
    EXPECT_EQ(line.style(0), blue);
    EXPECT_EQ(line.style(2), DEFAULT_STYLE);
    EXPECT_EQ(moved.length(), 0);  // NOLINT(bugprone-use-after-move)
    EXPECT_TRUE(moved.style_runs().empty());
    EXPECT_FALSE(moved.is_wrapped());
    // As generic algorithms may move a row onto itself.
    line.overwrite(1, 1, red);
    Line& itself = line;
    // Goes through a reference, since compilers may warn about a variable moved directly onto
    // itself.
    line = std::move(itself);
    EXPECT_EQ(line.style(1), red);
}

}  // namespace
}  // namespace brisvane::term
