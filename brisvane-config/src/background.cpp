/*
 * Checks a window background in a fixed order, for a record inside the settings as well as for one
 * that stands alone.
 */
#include "background_schema.hpp"

namespace brisvane::config {

void check_record(IssueList& issues, const KeyPath& path, const Background& background) {
    check_fields(issues, path, background, &Background::active_opacity, &Background::inactive_opacity,
                 &Background::image_opacity, &Background::image_x, &Background::image_y,
                 &Background::image_width, &Background::image);
}

// The prefix starts each key path: "appearance.background" leads to "appearance.background.image",
// an empty one to "image".
void validate_background(IssueList& issues, std::string_view prefix, const Background& background) {
    check_record(issues, KeyPath(prefix), background);
}

}  // namespace brisvane::config
