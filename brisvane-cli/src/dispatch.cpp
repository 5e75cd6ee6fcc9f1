/*
 * Picks the command from the first argument and turns its result into the program's exit status.
 * The commands that use a connection share run_network_command, which takes the parsed arguments
 * and the coroutine that does the work, and blocks until that coroutine ends. The play and keygen
 * commands are called directly, with their arguments still unparsed.
 */
#include "dispatch.hpp"

#include <string_view>
#include <utility>

#include <fmt/core.h>

#include "brisvane/base/async/runtime.hpp"
#include "copy/copy.hpp"
#include "embedded/usage.hpp"
#include "forward/forward.hpp"
#include "keygen.hpp"
#include "messages.hpp"
#include "play/play.hpp"
#include "session/connect.hpp"
#include "session/telnet.hpp"
#include "terminal/prompt.hpp"

namespace brisvane::cli {
namespace {

// Whether a command may run with its standard streams redirected.
enum class Streams : std::uint8_t { Any, Terminal };

// Args is deduced from both the parse result and the driver, so a parser paired with the wrong
// driver does not compile. A bad command line is reported before the terminal check, and both come
// before the runtime is started.
template <class Args>
ExitStatus run_network_command(std::string_view name, Streams streams,
                               Result<Args, session::DestinationError> parsed,
                               Task<ExitStatus> (*driver)(Args)) {
    if (!parsed) return print_usage_error(describe(parsed.error()));
    if (streams == Streams::Terminal && !is_interactive()) {
        print_message(
            fmt::format("{} needs a terminal: standard input and output must not be redirected", name));
        return STATUS_NO_CONNECTION;
    }
    // A command has one connection, and a connection lives on one strand.
    const auto runtime = Runtime::start({.strands = 1});
    if (!runtime) {
        print_message(describe(runtime.error()));
        return STATUS_NO_CONNECTION;
    }
    // The runtime is owned by this function and so outlives the driver, which has finished when
    // block_on returns.
    return (*runtime)->block_on(driver(std::move(*parsed)));
}

}  // namespace

ExitStatus cli_main(Arguments arguments) {
    const std::string word = arguments.empty() ? "help" : arguments.front();
    if (word == "help" || word == "-h" || word == "--help") {
        print_output(chars_of(embedded::usage()));
        return STATUS_SUCCESS;
    }
    if (word == "version" || word == "-V" || word == "--version") {
        print_output("brisvane-cli " BRISVANE_VERSION "\n");
        return STATUS_SUCCESS;
    }

    // There is at least one argument here, because an empty list became "help" and returned above.
    const Arguments rest = arguments.subspan(1);
    if (word == "connect") {
        return run_network_command(word, Streams::Terminal, session::parse_connect_args(rest), run_connect);
    }
    if (word == "telnet")
        return run_network_command(word, Streams::Terminal, parse_telnet_args(rest), run_telnet);
    if (word == "cp") return run_network_command(word, Streams::Any, parse_copy_args(rest), run_copy);
    if (word == "forward")
        return run_network_command(word, Streams::Any, parse_forward_args(rest), run_forward);
    if (word == "play") return run_play(rest);
    if (word == "keygen") return run_keygen(rest);

    // The word was typed by the user and does not come from a server, so it is written as it
    // stands.
    print_error_text(fmt::format("error: unknown command '{}'. Run 'brisvane-cli help' for usage.\n", word));
    return STATUS_USAGE;
}

}  // namespace brisvane::cli
