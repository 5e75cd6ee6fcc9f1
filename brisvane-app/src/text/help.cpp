/*
 * Builds the Help texts that need a value; the title is a name and a version, so it ignores the
 * language.
 */
#include "text/help.hpp"

namespace brisvane::app::text {

std::string notices_unreadable_text(std::string_view error) {
    return localized("THIRD-PARTY-NOTICES.txt could not be read: {}",
                     "THIRD-PARTY-NOTICES.txt を読めませんでした: {}", error);
}

std::string about_title(std::string_view version) {
    return fmt::format("brisvane {}", version);
}

}  // namespace brisvane::app::text
