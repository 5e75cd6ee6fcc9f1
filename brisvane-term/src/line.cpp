#include "line.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace brisvane::term {
namespace {

/// The first run that ends after `column`, which is the one that holds it.
template <class Runs>
auto run_after(Runs& runs, int column) {
    return std::ranges::upper_bound(runs, column, {}, &StyleRun::end);
}

}  // namespace

Style Line::style(int column) const {
    settle();
    const auto run = run_after(runs_, column);
    return run == runs_.end() ? Style() : run->style();
}

int Line::text_length() const {
    int end = length();
    while (end > 0 && glyphs_[end - 1].is_empty()) --end;
    return end;
}

char32_t Line::character(int column) const {
    const Glyph cell = glyph(column);
    if (cell.kind() == Glyph::Kind::Cluster)
        return std::get<Cluster>(attachments_[cell.attachment()]).front();
    return cell.kind() == Glyph::Kind::Character && !cell.is_empty() ? cell.character() : U' ';
}

std::u32string_view Line::marks(int column) const {
    const Glyph cell = glyph(column);
    if (cell.kind() != Glyph::Kind::Cluster) return {};
    return std::u32string_view(std::get<Cluster>(attachments_[cell.attachment()])).substr(1);
}

const ImageRow* Line::image_row(int column) const {
    const Glyph cell = glyph(column);
    return cell.kind() == Glyph::Kind::Tile ? &std::get<ImageRow>(attachments_[cell.attachment()]) : nullptr;
}

// Inlined into its one caller, which writes every piece within a row.
[[gnu::always_inline]] inline void Line::set_styles(int from, int to, const Style& style) {
    settle();
    if (from >= styled()) {
        if (style != DEFAULT_STYLE) add_styles(from, to, style);
        return;
    }
    if (to >= styled() && style == DEFAULT_STYLE) return cut_styles(from);

    // The runs from `first` up to `last` give way to what the first leaves before the cells and to the
    // cells' own; the run after them keeps its end, wherever it now begins. Neither new run is added where
    // the run before or after it has its style.
    std::size_t first = run_holding(from);
    std::size_t last = first;
    while (last < runs_.size() && runs_[last].end() <= to) ++last;
    const Style left_style = runs_[first].style();
    bool keeps_left = false;
    if (from > (first == 0 ? 0 : runs_[first - 1].end())) {
        keeps_left = !runs_[first].has_style(style);
    } else if (first > 0 && runs_[first - 1].has_style(style)) {
        --first;
    }
    // The cells have a run of their own unless the run after them has their style.
    const bool own_run = last == runs_.size() || !runs_[last].has_style(style);

    // The runs after them move once, by at most two places.
    const std::size_t count = std::size_t{keeps_left} + std::size_t{own_run};
    const std::size_t replaced = last - first;
    if (count > replaced) {
        const std::size_t size = runs_.size();
        runs_.extend(count - replaced);
        std::copy_backward(at(last), at(size), runs_.end());
    } else if (count < replaced) {
        runs_.erase(at(first + count), at(last));
    }
    if (keeps_left) runs_[first++] = StyleRun(left_style, from);
    if (own_run) {
        runs_[first] = StyleRun(style, to);
        piece_run_ = static_cast<std::uint16_t>(first);
    }
}

std::span<Glyph> Line::overwrite_within(int column, int count, const Style& style) {
    const int end = column + count;
    break_wide_character(column);
    break_wide_character(end);
    if (end > length()) glyphs_.resize(end);
    const std::span<Glyph> cells(glyphs_.data() + column, count);
    // A row redrawn in pieces from its left writes each where the one before ended, and its runs follow on
    // from the last new one as at the end of a line. A piece on its own, as a counter or a clock writes it,
    // is styled in place.
    if (column == rewritten_to_ && runs_.back().has_style(style)) {
        runs_.back().set_end(end);
    } else if (column == rewritten_to_ || follows_piece(column)) {
        runs_.push_back(StyleRun(style, end));
    } else {
        set_styles(column, end, style);
        return cells;
    }
    rewritten_to_ = end;
    return cells;
}

bool Line::follows_piece(int column) {
    settle();
    // A row redrawn from its first cell has nothing before the first piece to split either.
    const std::size_t after = column == 0 ? 0 : std::size_t{piece_run_} + 1;
    if (after >= runs_.size() || (column > 0 && runs_[piece_run_].end() != column)) return false;
    written_ = static_cast<std::uint32_t>(after);
    fresh_ = static_cast<std::uint32_t>(runs_.size());
    return true;
}

void Line::add_mark(int column, char32_t mark) {
    if (column >= length()) glyphs_.resize(column + 1);
    if (glyphs_[column].is_spacer()) --column;
    const Glyph cell = glyphs_[column];
    if (cell.kind() == Glyph::Kind::Character) {
        glyphs_[column] = cell.as_cluster(attach(Cluster{character(column), mark}));
    } else if (cell.kind() == Glyph::Kind::Cluster && marks(column).size() < MAX_COMBINING_MARKS) {
        std::get<Cluster>(attachments_[cell.attachment()]).push_back(mark);
    }
}

void Line::put_image_row(int column, int count, ImageRow row) {
    const std::size_t attachment = attach(std::move(row));
    for (int tile = 0; Glyph & cell : overwrite(column, count, Style()))
        cell = Glyph::tile(attachment, tile++);
    // A program that shows one picture after another in the same place must not pile them up.
    drop_unused_attachments();
}

void Line::append(const Line& source, int from, int count) {
    source.settle();
    // How far the cells move.
    const int shift = length() - from;
    for (int column = from; column < from + count; ++column) {
        Glyph cell = source.glyph(column);
        if (cell.has_attachment())
            cell = cell.with_attachment(attach(source.attachments_[cell.attachment()]));
        glyphs_.push_back(cell);
    }
    const int to = from + count;
    for (auto run = run_after(source.runs_, from); run != source.runs_.end() && from < to; ++run) {
        const int end = std::min(run->end(), to);
        if (!run->has_style(DEFAULT_STYLE)) add_styles(from + shift, end + shift, run->style());
        from = end;
    }
}

void Line::truncate(int column) {
    settle();
    break_wide_character(column);
    if (column < length()) glyphs_.resize(column);
    if (column < styled()) cut_styles(column);
}

void Line::erase(int from, int to, const Style& blank) {
    if (from >= to) return;
    if (to >= length() && blank == Style()) return truncate(from);
    std::ranges::fill(overwrite(from, to - from, blank), Glyph());
}

void Line::insert_cells(int column, int count, int width, const Style& blank) {
    count = std::min(count, width - column);
    break_wide_character(column);
    truncate(width - count);
    glyphs_.open_gap(column, count);
    shift_styles_right(column, count);
    erase(column, column + count, blank);
}

void Line::delete_cells(int column, int count, int width, const Style& blank) {
    count = std::min(count, width - column);
    truncate(glyph(width - 1).kind() == Glyph::Kind::Gap ? width - 1 : width);
    break_wide_character(column);
    break_wide_character(column + count);
    glyphs_.close_gap(column, count);
    shift_styles_left(column, count);
    erase(width - count, width, blank);
}

void Line::drop_attachments_of_overwritten_cells() {
    constexpr std::size_t UNUSED = std::numeric_limits<std::size_t>::max();
    std::vector<std::size_t> new_places(attachments_.size(), UNUSED);
    std::vector<Attachment> kept;
    for (Glyph& cell : glyphs_) {
        if (!cell.has_attachment()) continue;
        std::size_t& place = new_places[cell.attachment()];
        if (place == UNUSED) {
            place = kept.size();
            kept.push_back(std::move(attachments_[cell.attachment()]));
        }
        cell = cell.with_attachment(place);
    }
    attachments_ = std::move(kept);
}

void Line::break_wide_character(int column) {
    if (glyph(column).is_spacer()) glyphs_[column - 1] = glyphs_[column] = Glyph();
}

std::size_t Line::run_holding(int column) const {
    // A write anywhere within a line most often falls in its first or its last run.
    if (column < runs_.front().end()) return 0;
    if (runs_.size() < 2 || column >= runs_[runs_.size() - 2].end()) return runs_.size() - 1;
    // Elsewhere it is found four runs at a time and then one at a time, which takes fewer steps than halving
    // the runs would on a row of a few dozen, as a screen's rows have. The last run ends after `column`.
    const StyleRun* run = runs_.begin();
    for (const StyleRun* const end = runs_.end(); end - run > 4 && run[3].end() <= column;) run += 4;
    while (run->end() <= column) ++run;
    return static_cast<std::size_t>(run - runs_.begin());
}

void Line::close_rewritten_runs() const {
    // The old runs that end under the new ones give way to them; those after begin where the new ones end.
    // A row redrawn whole has passed them all, and a piece written within a run none.
    const std::size_t old_end = fresh_;
    const auto first_kept = [&]() -> std::size_t {
        if (old_end == written_ || runs_[old_end - 1].end() <= rewritten_to_) return old_end;
        if (runs_[written_].end() > rewritten_to_) return written_;
        const auto passed = [&](const StyleRun& run) { return run.end() <= rewritten_to_; };
        return std::partition_point(at(written_), at(old_end), passed) - runs_.begin();
    };
    const std::size_t kept = first_kept();
    std::size_t before = written_;
    std::size_t first = fresh_;
    std::size_t last = runs_.size();
    // The first new run may have the style of the one before it, and the last that of the first old one kept.
    if (before > 0 && runs_[before - 1].has_style_of(runs_[first]))
        runs_[before - 1].set_end(runs_[first++].end());
    if (kept < old_end && runs_[first < last ? last - 1 : before - 1].has_style_of(runs_[kept])) {
        if (first < last) {
            --last;
        } else {
            --before;
        }
    }

    // The new runs take the place of those they cover, and the old ones kept follow them, each moved once. A
    // piece or two written within a row moves those after it once, to the right.
    const std::size_t count = last - first;
    const std::size_t kept_count = old_end - kept;
    const std::size_t moved_to = before + count;
    if (moved_to <= kept) {
        std::copy(at(first), at(last), at(before));
        std::copy(at(kept), at(old_end), at(moved_to));
    } else if (std::array<StyleRun, 4> held; count <= held.size()) {
        std::copy(at(first), at(last), held.begin());
        std::copy_backward(at(kept), at(old_end), at(moved_to + kept_count));
        std::copy_n(held.begin(), count, at(before));
    } else {
        std::rotate(at(kept), at(first), at(last));
        std::copy(at(kept), at(kept + count + kept_count), at(before));
    }
    runs_.erase(at(moved_to + kept_count), runs_.end());
    drop_default_last_run();
    rewritten_to_ = NOT_REWRITING;
}

void Line::add_styles(int from, int to, const Style& style) {
    settle();
    if (from > styled()) {
        // The cells between the last run and `from` keep the default style.
        runs_.push_back(StyleRun(DEFAULT_STYLE, from));
    } else if (!runs_.empty() && runs_.back().has_style(style)) {
        runs_.back().set_end(to);
        return;
    }
    runs_.push_back(StyleRun(style, to));
}

void Line::cut_styles(int column) {
    if (column <= 0) return runs_.clear();
    // The first run that reaches `column` begins before it.
    const auto run = std::ranges::lower_bound(runs_, column, {}, &StyleRun::end);
    if (run == runs_.end()) return;
    run->set_end(column);
    runs_.erase(run + 1, runs_.end());
    drop_default_last_run();
}

void Line::shift_styles_right(int column, int count) {
    // The cells that come in take the style of the run they open, until the caller styles them.
    for (auto run = run_after(runs_, column); run != runs_.end(); ++run) run->set_end(run->end() + count);
}

void Line::shift_styles_left(int column, int count) {
    auto kept = run_after(runs_, column);
    for (auto run = kept; run != runs_.end(); ++run) {
        const int end = run->end() >= column + count ? run->end() - count : column;
        const auto before = kept == runs_.begin() ? nullptr : &*std::prev(kept);
        if (end == (before == nullptr ? 0 : before->end())) continue;
        if (before != nullptr && before->has_style_of(*run)) {
            before->set_end(end);
        } else {
            *kept++ = {run->style(), end};
        }
    }
    runs_.erase(kept, runs_.end());
    drop_default_last_run();
}

void Line::drop_default_last_run() const {
    if (!runs_.empty() && runs_.back().has_style(DEFAULT_STYLE)) runs_.pop_back();
}

std::size_t Line::attach(Attachment attachment) {
    if (attachments_.size() > 2 * glyphs_.size()) drop_unused_attachments();
    attachments_.push_back(std::move(attachment));
    return attachments_.size() - 1;
}

}  // namespace brisvane::term
