/*
 * Tests and trims paths by their text alone: `/usr/lib` becomes `usr/lib`.
 */
#include "brisvane/platform/paths.hpp"

namespace brisvane::platform {

bool is_absolute_path(const Path& path) {
    return path.is_absolute();
}

Path below_root(const Path& path) {
    return path.relative_path();
}

}  // namespace brisvane::platform
