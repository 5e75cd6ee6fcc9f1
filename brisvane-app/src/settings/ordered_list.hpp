#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "brisvane/ui/buttons.hpp"
#include "brisvane/ui/layout.hpp"
#include "text/common.hpp"

namespace brisvane::app {

struct OrderedListOptions {
    float width = ui::FILL;
    bool removable = false;
};

/// A list that the user puts in order: a row for each item, with "Up" and "Down" at its right. `key_of`
/// names an item's row, so that the item that takes its place has other buttons.
template <class Item>
void ordered_list(ui::Ui& ui, std::vector<Item>& items, const OrderedListOptions& options, const auto& key_of,
                  const auto& draw_item) {
    if (items.empty()) return;
    // The list changes only once it has been drawn.
    std::optional<std::size_t> lowered;
    std::optional<std::size_t> removed;
    const auto buttons = [&](std::size_t index) {
        if (button(ui, text::MOVE_UP, {.enabled = index > 0, .compact = true})) lowered = index - 1;
        if (button(ui, text::MOVE_DOWN, {.enabled = index + 1 < items.size(), .compact = true}))
            lowered = index;
        if (options.removable && button(ui, text::REMOVE, {.compact = true})) removed = index;
    };
    column(ui, {.width = options.width, .gap = 2}, [&] {
        for (std::size_t index = 0; index < items.size(); ++index) {
            id_scope(ui, key_of(items[index]),
                     [&] { split_row(ui, [&] { draw_item(items[index]); }, [&] { buttons(index); }); });
        }
    });
    if (lowered) std::swap(items[*lowered], items[*lowered + 1]);
    if (removed) items.erase(items.begin() + static_cast<std::ptrdiff_t>(*removed));
}

}  // namespace brisvane::app
