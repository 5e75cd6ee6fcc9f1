/*
 * Prints a message with its source position to stderr and aborts, which skips destructors and
 * atexit handlers.
 */
#include <cstdio>
#include <cstdlib>

#include <fmt/core.h>

#include "brisvane/base/result.hpp"

namespace brisvane {

void fatal(std::string_view what, std::source_location where) {
    std::fputs(fmt::format("fatal error at {}:{}: {}\n", where.file_name(), where.line(), what).c_str(),
               stderr);
    std::abort();
}

}  // namespace brisvane
