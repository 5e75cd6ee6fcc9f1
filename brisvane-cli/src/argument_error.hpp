#pragma once

#include <utility>

#include "brisvane/session/destination.hpp"

namespace brisvane::cli {

using session::DestinationError;

template <class T>
using Parsed = Result<T, DestinationError>;

/// The failed `Parsed` for one kind of error: `return refuse(DestinationError::MissingHost{});`.
inline auto refuse(decltype(DestinationError::value) error) {
    return fail(DestinationError{std::move(error)});
}

}  // namespace brisvane::cli
