#include "rewrap.hpp"

#include <algorithm>
#include <utility>
#include <vector>

namespace brisvane::term {
namespace {

/// A picture that is too wide is clipped: broken over several lines it would be unrecognisable.
bool overflows_only_by_picture(const Line& line, int width) {
    if (line.is_wrapped() || line.text_length() <= width) return false;
    for (int column = width; column < line.length(); ++column) {
        if (line.image_row(column) == nullptr && !line.glyph(column).is_empty()) return false;
    }
    return true;
}

class Rewrapper {
public:
    Rewrapper(int old_width, int new_width) : old_width_(old_width), width_(new_width) {}

    /// Takes the next old line and the points on it, which then count all lines ever made.
    void add(PackedLine&& packed, std::span<Point* const> points) {
        if (!continuing_ && !packed.is_wrapped() && packed.length() <= width_) {
            return keep_whole(std::move(packed), points);
        }
        packed.unpack(source_);
        if (!continuing_ && overflows_only_by_picture(source_, width_)) {
            return keep_whole(std::move(packed), points);
        }
        flow(points);
    }

    void keep_only_last(int count) {
        for (; std::cmp_greater(made_.size(), count); ++dropped_) made_.pop_front();
    }

    [[nodiscard]] int next_line() const { return dropped_ + static_cast<int>(made_.size()); }
    [[nodiscard]] int dropped() const { return dropped_; }
    std::deque<PackedLine> take_lines() { return std::move(made_); }

private:
    void keep_whole(PackedLine&& packed, std::span<Point* const> points) {
        for (Point* point : points) place_behind_text(*point, point->column, packed.length());
        made_.push_back(std::move(packed));
    }

    /// Pours the cells of `source_` into lines of the new width.
    void flow(std::span<Point* const> points) {
        const int length = flowing_length();
        for (int from = 0; from < length;) {
            const int count = make_room(from, length - from);
            for (; !points.empty() && points[0]->column < from + count; points = points.subspan(1)) {
                *points[0] = {next_line(), current_.length() + points[0]->column - from};
            }
            current_.append(source_, from, count);
            from += count;
        }
        for (Point* point : points) {
            place_behind_text(*point, current_.length() + point->column - length, current_.length());
        }

        continuing_ = source_.is_wrapped();
        if (continuing_) return;
        // Coloured blanks behind the text are kept as far as they fit, but earn no line of their own.
        current_.append(source_, length, std::min(source_.length() - length, width_ - current_.length()));
        made_.emplace_back().pack(current_);
    }

    [[nodiscard]] int flowing_length() const {
        if (!source_.is_wrapped()) return source_.text_length();
        return source_.glyph(old_width_ - 1).kind() == Glyph::Kind::Gap ? old_width_ - 1 : old_width_;
    }

    /// Starts a new line if the current one has no room for the character at `from`, and tells how many of
    /// the `wanted` cells fit without parting a wide character.
    int make_room(int from, int wanted) {
        if (width_ - current_.length() < (source_.glyph(from).is_wide() ? 2 : 1)) {
            if (current_.length() < width_) current_.overwrite(width_ - 1, 1, Style())[0] = Glyph::gap();
            current_.set_wrapped(true);
            made_.emplace_back().pack(current_);
        }
        const int count = std::min(wanted, width_ - current_.length());
        return source_.glyph(from + count).is_spacer() ? count - 1 : count;
    }

    /// Only behind a full line may a point lie past the last column.
    void place_behind_text(Point& point, int column, int text_end) const {
        point = {next_line(), std::min(column, text_end == width_ ? width_ : width_ - 1)};
    }

    int old_width_;
    int width_;
    Line source_;
    Line current_;
    /// The last old line was wrapped, so the next one goes on in `current_`.
    bool continuing_ = false;
    std::deque<PackedLine> made_;
    int dropped_ = 0;
};

}  // namespace

void rewrap_lines(std::deque<PackedLine>& lines, int old_width, int new_width, RewrapLimits limits,
                  std::span<Point* const> points) {
    std::vector<Point*> in_order(points.begin(), points.end());
    std::ranges::sort(in_order, {}, [](const Point* point) { return *point; });
    std::span<Point* const> ahead = in_order;

    Rewrapper rewrapper(old_width, new_width);
    lines.back().end_wrapping();
    int index = 0;
    for (; !lines.empty(); ++index, lines.pop_front()) {
        std::size_t here = 0;
        while (here < ahead.size() && ahead[here]->line == index) ++here;
        rewrapper.add(std::move(lines.front()), ahead.first(here));
        ahead = ahead.subspan(here);
        if (index < limits.spared_line) rewrapper.keep_only_last(limits.lines);
    }
    for (Point* below : ahead) {
        *below = {rewrapper.next_line() + below->line - index, std::min(below->column, new_width)};
    }
    for (Point* point : points) {
        point->line -= rewrapper.dropped();
        if (point->line < 0) *point = {0, 0};
    }
    lines = rewrapper.take_lines();
}

}  // namespace brisvane::term
