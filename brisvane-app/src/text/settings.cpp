/*
 * Puts a run-time value into a settings text; both translations hold one placeholder, and a new
 * value needs one in each.
 */
#include "text/settings.hpp"

namespace brisvane::app::text {

std::string automatic_language_label(std::string_view system_language) {
    return localized("Automatic: the system's language ({})", "自動: OS の言語「{}」", system_language);
}

std::string unknown_colour_scheme_text(std::string_view scheme) {
    return localized("The colour scheme \"{}\" does not exist; the default one is used.",
                     "配色「{}」はないため、既定の配色を使います。", scheme);
}

}  // namespace brisvane::app::text
