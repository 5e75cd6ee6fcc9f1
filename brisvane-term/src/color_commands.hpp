#pragma once

#include <string>
#include <string_view>

#include "color_table.hpp"

namespace brisvane::term {

/// Carries out an operating system command if it sets, resets or asks for colours, and returns its answers.
std::string run_color_command(int number, std::string_view argument, std::string_view terminator,
                              ColorTable& colors);

}  // namespace brisvane::term
