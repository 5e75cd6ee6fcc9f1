/*
 * Turns the command line into an exit code. Run chooses between printing the usage, reporting bad
 * arguments and opening the windows, with a destination when the arguments name one. For the
 * windows it builds startup data, runtime, desktop, dialogs and notifier in that order, then the
 * shell made from them. If the runtime, the desktop or the shell cannot be had, one error line is
 * printed and the program ends.
 */
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "brisvane/base/async/runtime.hpp"
#include "brisvane/config/files.hpp"
#include "brisvane/platform/console.hpp"
#include "brisvane/platform/environment.hpp"
#include "shell/app_shell.hpp"
#include "text/shell.hpp"

namespace brisvane::app {
namespace {

constexpr int EXIT_USAGE = 2;
/// Each session lives on one strand, so more than a few are never busy at once.
constexpr unsigned MAX_STRANDS = 4;

void write_line(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fputc('\n', stream);
}

int report_failure(const std::string& text) {
    write_line(stderr, text::app_error_line(text));
    return EXIT_FAILURE;
}

// The code 2 sets a usage error apart from the EXIT_FAILURE of report_failure, whose result is
// dropped here.
int report_bad_arguments(const std::string& text) {
    report_failure(text);
    write_line(stderr, text::USAGE);
    return EXIT_USAGE;
}

int run_windows(std::optional<session::Destination> destination) {
    StartupData startup = load_startup_data(config::config_dir());
    startup.destination = std::move(destination);

    // hardware_concurrency may give 0 when the count is unknown, and the lower bound then keeps
    // one strand: 0 gives 1, 2 gives 2, 16 gives 4.
    const auto runtime =
        Runtime::start({.strands = std::clamp(std::thread::hardware_concurrency(), 1U, MAX_STRANDS)});
    if (!runtime) return report_failure(text::runtime_start_error_text(describe(runtime.error())));
    // Started from the desktop, the program has a console window that nobody reads: only the window stays.
    platform::release_console_of_its_own();
    const auto desktop = ui::Desktop::open(desktop_options());
    if (!desktop) return report_failure(text::window_open_error_text(desktop.error()));
    platform::NativeFileDialogs file_dialogs;
    platform::SystemNotifier notifier(notification_sender());
    // Declared last, the shell is destroyed first, while the desktop, runtime, dialogs and
    // notifier it was made from still exist.
    const auto shell = create_app({**desktop, **runtime, file_dialogs, notifier}, std::move(startup));
    if (!shell) return report_failure(text::window_open_error_text(shell.error()));

    (*desktop)->run(**shell);
    (*shell)->on_exit();
    return EXIT_SUCCESS;
}

int run(int argc, const char* const* argv) {
    const auto arguments = platform::command_line_arguments(argc, argv);
    if (!arguments) return report_bad_arguments(describe(arguments.error()));
    // The empty case goes first, since front() needs an element.
    if (arguments->empty()) return run_windows(std::nullopt);
    if (arguments->front() == "--help" || arguments->front() == "-h") {
        write_line(stdout, text::USAGE);
        return EXIT_SUCCESS;
    }
    auto destination = session::parse_connect_args(*arguments);
    if (!destination) return report_bad_arguments(describe(destination.error()));
    return run_windows(std::move(*destination));
}

}  // namespace
}  // namespace brisvane::app

int main(int argc, char** argv) {
    return brisvane::app::run(argc, argv);
}
