/*
 * Reads the environment, the arguments and the program's own path; variables and arguments that
 * are not valid UTF-8 are turned away.
 */
#include "brisvane/platform/environment.hpp"

#include <cstdlib>

#include "brisvane/base/utf8.hpp"
#include "brisvane/platform/file_system.hpp"
#include "input_checks.hpp"

namespace brisvane::platform {

std::optional<std::string> environment_variable(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    // An empty variable counts as unset, so `system_ui_language` goes on to its next name.
    if (value == nullptr || *value == '\0' || !is_valid_utf8(value)) return std::nullopt;
    return value;
}

IoResult<std::vector<std::string>> command_line_arguments(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    // Starts at 1, as argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) {
        if (!is_valid_utf8(argv[i])) return fail(argument_not_unicode());
        arguments.emplace_back(argv[i]);
    }
    return arguments;
}

std::optional<std::string> system_ui_language() {
    // The order is that of precedence: LC_ALL overrides LC_MESSAGES, and LANG is the fallback.
    for (const std::string_view name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (auto language = environment_variable(name)) return language;
    }
    return std::nullopt;
}

std::optional<Path> program_path() {
    auto path = resolve_path("/proc/self/exe");
    return path ? std::optional(std::move(*path)) : std::nullopt;
}

bool is_windows() {
    return false;
}

}  // namespace brisvane::platform
