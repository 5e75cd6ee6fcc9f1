#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>

#include "glyph.hpp"

namespace brisvane::term {

/// The glyphs of a line, as a vector keeps them, but one that grows by cells for its caller to fill without
/// emptying them first: text written at a line's end, as most is, fills its cells at once.
class GlyphRow {
public:
    GlyphRow() = default;
    GlyphRow(const GlyphRow& other) { std::ranges::copy(other, extend(other.size()).begin()); }
    GlyphRow& operator=(const GlyphRow& other) {
        if (this != &other) {
            clear();
            std::ranges::copy(other, extend(other.size()).begin());
        }
        return *this;
    }
    GlyphRow(GlyphRow&& other) noexcept { swap(other); }
    GlyphRow& operator=(GlyphRow&& other) noexcept {
        GlyphRow(std::move(other)).swap(*this);
        return *this;
    }
    ~GlyphRow() = default;
    void swap(GlyphRow& other) noexcept {
        cells_.swap(other.cells_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

    [[nodiscard]] std::size_t size() const { return size_; }
    [[nodiscard]] Glyph* data() { return cells_.get(); }
    [[nodiscard]] const Glyph* data() const { return cells_.get(); }
    [[nodiscard]] Glyph* begin() { return data(); }
    [[nodiscard]] Glyph* end() { return data() + size_; }
    [[nodiscard]] const Glyph* begin() const { return data(); }
    [[nodiscard]] const Glyph* end() const { return data() + size_; }
    Glyph& operator[](std::size_t index) { return cells_[index]; }
    const Glyph& operator[](std::size_t index) const { return cells_[index]; }

    /// Adds `count` cells, which the caller fills, and returns them.
    std::span<Glyph> extend(std::size_t count) {
        if (capacity_ - size_ < count) grow(size_ + count);
        const std::span<Glyph> added(data() + size_, count);
        size_ += static_cast<std::uint32_t>(count);
        return added;
    }
    /// Empty cells come in, or those from `size` on go.
    void resize(std::size_t size) {
        if (size > size_) {
            std::ranges::fill(extend(size - size_), Glyph());
        } else {
            size_ = static_cast<std::uint32_t>(size);
        }
    }
    void push_back(Glyph glyph) { extend(1)[0] = glyph; }
    /// Keeps the memory.
    void clear() { size_ = 0; }
    /// Moves the cells from `at` on `count` to the right, and empties those in between; nothing past the end.
    void open_gap(std::size_t at, std::size_t count) {
        if (at >= size_) return;
        const std::size_t moved = size_ - at;
        extend(count);
        std::copy_backward(begin() + at, begin() + at + moved, end());
        std::fill_n(begin() + at, count, Glyph());
    }
    /// Removes up to `count` cells from `at` on.
    void close_gap(std::size_t at, std::size_t count) {
        if (at >= size_) return;
        const std::size_t to = std::min(at + count, std::size_t{size_});
        std::copy(begin() + to, end(), begin() + at);
        size_ -= static_cast<std::uint32_t>(to - at);
    }

private:
    /// Makes room for at least `size` cells, and for as many again as there were, so that a line written
    /// cell by cell is copied only a few times.
    [[gnu::noinline]] void grow(std::size_t size) {
        const std::size_t capacity = std::max(size, 2 * std::size_t{capacity_});
        auto cells = std::make_unique_for_overwrite<Glyph[]>(capacity);
        std::copy_n(data(), size_, cells.get());
        cells_ = std::move(cells);
        capacity_ = static_cast<std::uint32_t>(capacity);
    }

    std::unique_ptr<Glyph[]> cells_;
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = 0;
};

inline void swap(GlyphRow& one, GlyphRow& other) noexcept {
    one.swap(other);
}

}  // namespace brisvane::term
