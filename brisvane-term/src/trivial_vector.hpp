#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>

namespace brisvane::term {

/// Items kept as a vector keeps them, from a beginning to an end within a capacity, for items that are copied
/// as bytes, as a line's style runs are. An item comes in by value, and places are added without items for
/// the caller to fill, so that adding one takes the address of nothing of the caller's, which the stack's
/// guard would then check on every call, and each item is written once. (The glyphs of a line keep a count
/// instead, in a `GlyphRow`, as their number is read at every write.)
template <typename Item>
class TrivialVector {
    static_assert(std::is_trivially_copyable_v<Item> && std::is_trivially_destructible_v<Item>);

public:
    TrivialVector() = default;
    TrivialVector(const TrivialVector& other) { assign(other); }
    TrivialVector& operator=(const TrivialVector& other) {
        if (this != &other) assign(other);
        return *this;
    }
    /// The items moved from are left empty, with the memory of those they replace.
    TrivialVector(TrivialVector&& other) noexcept { swap(other); }
    TrivialVector& operator=(TrivialVector&& other) noexcept {
        swap(other);
        other.clear();
        return *this;
    }
    ~TrivialVector() = default;
    void swap(TrivialVector& other) noexcept {
        items_.swap(other.items_);
        std::swap(begin_, other.begin_);
        std::swap(end_, other.end_);
        std::swap(capacity_, other.capacity_);
    }

    [[nodiscard]] std::size_t size() const { return static_cast<std::size_t>(end_ - begin_); }
    [[nodiscard]] bool empty() const { return end_ == begin_; }
    [[nodiscard]] Item* data() { return begin_; }
    [[nodiscard]] const Item* data() const { return begin_; }
    [[nodiscard]] Item* begin() { return begin_; }
    [[nodiscard]] Item* end() { return end_; }
    [[nodiscard]] const Item* begin() const { return begin_; }
    [[nodiscard]] const Item* end() const { return end_; }
    Item& operator[](std::size_t index) { return begin_[index]; }
    const Item& operator[](std::size_t index) const { return begin_[index]; }
    Item& front() { return *begin_; }
    const Item& front() const { return *begin_; }
    Item& back() { return end_[-1]; }
    const Item& back() const { return end_[-1]; }
    operator std::span<const Item>() const { return {begin_, end_}; }

    void push_back(Item item) {
        if (end_ == capacity_) [[unlikely]]
            grow(1);
        *end_++ = item;
    }
    void pop_back() { --end_; }
    /// Adds `count` places, which the caller fills, and returns them.
    std::span<Item> extend(std::size_t count) {
        if (static_cast<std::size_t>(capacity_ - end_) < count) [[unlikely]]
            grow(count);
        const std::span<Item> added(end_, count);
        end_ += count;
        return added;
    }
    /// Keeps the memory.
    void clear() { end_ = begin_; }
    /// Replaces the items with copies of `items`, which are none of these.
    void assign(std::span<const Item> items) {
        clear();
        std::ranges::copy(items, extend(items.size()).begin());
    }
    /// Removes the items from `first` up to `last`.
    void erase(Item* first, Item* last) { end_ = std::copy(last, end_, first); }

private:
    /// Makes room for `count` more items, and for as many again as there were, so that items added one by one
    /// are copied only a few times.
    [[gnu::noinline]] void grow(std::size_t count) {
        const std::size_t size = this->size();
        const std::size_t capacity = std::max(size + count, 2 * size);
        auto items = std::make_unique_for_overwrite<Item[]>(capacity);
        std::copy(begin_, end_, items.get());
        items_ = std::move(items);
        begin_ = items_.get();
        end_ = begin_ + size;
        capacity_ = begin_ + capacity;
    }

    std::unique_ptr<Item[]> items_;
    /// Where `items_` begins, beside the end and the capacity as a vector keeps them.
    Item* begin_ = nullptr;
    Item* end_ = nullptr;
    Item* capacity_ = nullptr;
};

}  // namespace brisvane::term
