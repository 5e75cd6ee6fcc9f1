#pragma once

#include <utility>
#include <variant>

namespace brisvane {

namespace detail {
template <class... Cases>
struct Overloads : Cases... {
    using Cases::operator()...;
};
}  // namespace detail

/// Calls the one of `cases` that takes the variant's alternative. A missing case does not compile.
template <class Variant, class... Cases>
decltype(auto) match(Variant&& variant, Cases&&... cases) {
    return std::visit(detail::Overloads{std::forward<Cases>(cases)...}, std::forward<Variant>(variant));
}

}  // namespace brisvane
