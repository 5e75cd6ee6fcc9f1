#include "line.hpp"

#include <algorithm>
#include <limits>
#include <utility>

namespace brisvane::term {
namespace {

template <class T>
void shorten(std::vector<T>& items, int size) {
    if (std::cmp_less(size, items.size())) items.erase(items.begin() + size, items.end());
}

template <class T>
void open_gap(std::vector<T>& items, int at, int count) {
    if (std::cmp_less(at, items.size())) items.insert(items.begin() + at, count, T());
}

template <class T>
void close_gap(std::vector<T>& items, int at, int count) {
    const int size = static_cast<int>(items.size());
    if (at < size) items.erase(items.begin() + at, items.begin() + std::min(at + count, size));
}

}  // namespace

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

std::span<Glyph> Line::overwrite_within(int column, int count, const Style& style) {
    const int end = column + count;
    break_wide_character(column);
    break_wide_character(end);
    if (end > length()) glyphs_.resize(end);
    set_styles(column, end, style);
    return std::span(glyphs_).subspan(column, count);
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
    for (int column = from; column < from + count; ++column) {
        Glyph cell = source.glyph(column);
        if (cell.has_attachment())
            cell = cell.with_attachment(attach(source.attachments_[cell.attachment()]));
        glyphs_.push_back(cell);
        if (column < source.styled()) set_styles(length() - 1, length(), source.styles_[column]);
    }
}

void Line::truncate(int column) {
    break_wide_character(column);
    shorten(glyphs_, column);
    shorten(styles_, column);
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
    open_gap(glyphs_, column, count);
    open_gap(styles_, column, count);
    erase(column, column + count, blank);
}

void Line::delete_cells(int column, int count, int width, const Style& blank) {
    count = std::min(count, width - column);
    truncate(glyph(width - 1).kind() == Glyph::Kind::Gap ? width - 1 : width);
    break_wide_character(column);
    break_wide_character(column + count);
    close_gap(glyphs_, column, count);
    close_gap(styles_, column, count);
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

void Line::set_styles(int from, int to, const Style& style) {
    if (to > styled() && style != Style()) {
        // Cells between the styled ones and `from` keep the default style.
        styles_.resize(to);
        std::fill(styles_.begin() + from, styles_.end(), style);
    } else if (from < styled()) {
        std::fill(styles_.begin() + from, styles_.begin() + std::min(to, styled()), style);
    }
}

std::size_t Line::attach(Attachment attachment) {
    if (attachments_.size() > 2 * glyphs_.size()) drop_unused_attachments();
    attachments_.push_back(std::move(attachment));
    return attachments_.size() - 1;
}

}  // namespace brisvane::term
