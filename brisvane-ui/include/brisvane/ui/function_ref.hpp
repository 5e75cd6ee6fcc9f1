#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace brisvane::ui {

template <class Signature>
class FunctionRef;

/// A callable that is borrowed for the length of one call. Only for parameters: it owns nothing.
template <class R, class... Arguments>
class FunctionRef<R(Arguments...)> {
public:
    template <class F>
        requires(std::is_invocable_v<F&, Arguments...> && !std::is_same_v<std::decay_t<F>, FunctionRef>)
    FunctionRef(F&& callable)  // NOLINT(google-explicit-constructor): lambdas are passed as they stand
        : callable_(std::addressof(callable)), call_([](const void* erased, Arguments... arguments) {
              auto& target = *static_cast<std::remove_reference_t<F>*>(const_cast<void*>(erased));
              return static_cast<R>(target(std::forward<Arguments>(arguments)...));
          }) {}

    R operator()(Arguments... arguments) const {
        return call_(callable_, std::forward<Arguments>(arguments)...);
    }

private:
    const void* callable_;
    R (*call_)(const void*, Arguments...);
};

/// What a container holds: `[&] { label(ui, "..."); }`. It runs at most once, before the container returns.
using Content = FunctionRef<void()>;

}  // namespace brisvane::ui
