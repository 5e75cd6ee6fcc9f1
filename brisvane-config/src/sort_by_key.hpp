#pragma once

#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

namespace brisvane::config {

/// A stable sort that works out each key once, for keys as dear as lower-cased text.
template <class T, class KeyOf>
void sort_by_key(std::vector<T>& items, KeyOf key_of) {
    if (items.size() < 2) return;
    using Keyed = std::pair<std::invoke_result_t<KeyOf, const T&>, T>;
    std::vector<Keyed> keyed;
    keyed.reserve(items.size());
    for (T& item : items) {
        auto key = key_of(std::as_const(item));
        keyed.emplace_back(std::move(key), std::move(item));
    }

    // Sorting addresses moves no keys, and equal keys stay in the order of their addresses.
    std::vector<Keyed*> order;
    order.reserve(keyed.size());
    for (Keyed& each : keyed) order.push_back(&each);
    std::ranges::sort(order, [](const Keyed* left, const Keyed* right) {
        const auto comparison = left->first <=> right->first;
        return comparison != 0 ? comparison < 0 : left < right;
    });
    std::ranges::transform(order, items.begin(), [](Keyed* each) { return std::move(each->second); });
}

}  // namespace brisvane::config
