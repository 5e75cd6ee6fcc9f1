#pragma once

#include <expected>
#include <source_location>
#include <string_view>
#include <type_traits>
#include <utility>

namespace brisvane {

/// A value, or the error that took its place. Failures travel this way; nothing is thrown.
template <class T, class E>
using Result = std::expected<T, E>;

/// The failed `Result` for `error`: `return fail(NotFound{path});`.
template <class E>
[[nodiscard]] constexpr auto fail(E&& error) {
    return std::unexpected<std::decay_t<E>>(std::forward<E>(error));
}

/// `result` with its error, if it has one, passed through `convert`.
template <class T, class E, class F>
[[nodiscard]] auto map_error(Result<T, E> result, F&& convert) -> Result<T, std::invoke_result_t<F, E>> {
    if (!result) return fail(std::forward<F>(convert)(std::move(result).error()));
    if constexpr (std::is_void_v<T>) {
        return {};
    } else {
        return std::move(*result);
    }
}

/// Ends the program because one of its own invariants is broken. Never for bad input.
[[noreturn]] void fatal(std::string_view what, std::source_location where = std::source_location::current());

namespace detail {
template <class T, class E>
T take_value(Result<T, E>& result) {
    if constexpr (!std::is_void_v<T>) return std::move(*result);
}
}  // namespace detail

}  // namespace brisvane

#define BRISVANE_TRY_WITH(leave, ...)                                                    \
    __extension__({                                                                      \
        auto brisvane_tried = (__VA_ARGS__);                                             \
        if (!brisvane_tried) leave ::std::unexpected(std::move(brisvane_tried).error()); \
        ::brisvane::detail::take_value(brisvane_tried);                                  \
    })

/// The value of a `Result`; on an error the enclosing function returns that error.
#define BRISVANE_TRY(...) BRISVANE_TRY_WITH(return, __VA_ARGS__)

/// `BRISVANE_TRY` inside a coroutine.
#define BRISVANE_CO_TRY(...) BRISVANE_TRY_WITH(co_return, __VA_ARGS__)
