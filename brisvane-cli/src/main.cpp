/*
 * Prepares the process, fetches the command line and hands it to cli_main, whose result becomes
 * the exit status.
 */
#include "brisvane/platform/console.hpp"
#include "brisvane/platform/environment.hpp"
#include "dispatch.hpp"
#include "messages.hpp"

int main(int argc, char** argv) {
    using namespace brisvane;

    // Comes before anything is written, since on POSIX systems a write to a closed pipe ends the
    // process by default.
    platform::survive_broken_pipes();
    const auto arguments = platform::command_line_arguments(argc, argv);
    if (!arguments) return cli::print_usage_error(describe(arguments.error()));
    return cli::cli_main(*arguments);
}
