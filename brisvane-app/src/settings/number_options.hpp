#pragma once

#include "brisvane/config/issue.hpp"
#include "brisvane/ui/fields.hpp"

namespace brisvane::app {

/// The options of a field or slider that allows what the validation of its setting allows.
constexpr ui::NumberOptions within(config::Bounds bounds, ui::NumberOptions options = {}) {
    options.min = static_cast<double>(bounds.min);
    options.max = static_cast<double>(bounds.max);
    return options;
}

}  // namespace brisvane::app
