/*
 * Lets the user pick files or folders by running the zenity program and reading the paths that it
 * prints. The request becomes a command line, the command runs with its standard output tied to a
 * pipe, and the text from the pipe is cut into paths. Two kinds of failure stay apart all the way
 * up: no value means that zenity could not be started, an empty list that nothing was picked.
 */
#include <array>
#include <ranges>
#include <string_view>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "brisvane/base/scope_exit.hpp"
#include "desktop/posix/pickers.hpp"
#include "posix/system.hpp"

namespace brisvane::platform {
namespace {

/// Unlike any single character, this is in no path that the dialog gives.
constexpr std::string_view SEPARATOR = "//";

// A filter named Images for png and jpg becomes "--file-filter=Images | *.png *.jpg".
std::vector<std::string> zenity_command(const PickRequest& request) {
    std::vector<std::string> command{"zenity", "--file-selection", "--title=" + request.title};
    switch (request.kind) {
        case PickKind::OpenFile: break;
        case PickKind::OpenFiles:
            command.insert(command.end(), {"--multiple", "--separator=" + std::string(SEPARATOR)});
            break;
        case PickKind::SaveFile: command.insert(command.end(), {"--save", "--confirm-overwrite"}); break;
        case PickKind::Folder: command.emplace_back("--directory"); break;
    }
    const Path proposal = request.start.value_or(Path()) / request.file_name;
    // With neither a start nor a file name the proposal is empty, and zenity chooses where to
    // open.
    if (!proposal.empty()) command.push_back("--filename=" + proposal.native());
    if (request.filter) {
        std::string filter = "--file-filter=" + request.filter->name + " |";
        for (const std::string& extension : request.filter->extensions) filter += " *." + extension;
        command.push_back(std::move(filter));
    }
    return command;
}

// Takes the command by value because argv points into its strings, which must stay alive and
// unchanged until the call returns.
std::optional<pid_t> spawn(std::vector<std::string> command, int output) {
    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    for (std::string& argument : command) argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    const ScopeExit destroy([&] { ::posix_spawn_file_actions_destroy(&actions); });
    ::posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    // The dialog has no use for the program's connections.
    ::posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    pid_t child = 0;
    if (::posix_spawnp(&child, argv.front(), &actions, nullptr, argv.data(), environ) != 0)
        return std::nullopt;
    return child;
}

/// What a program prints: nothing if it cannot be started, and an empty text if it fails.
std::optional<std::string> output_of(std::vector<std::string> command) {
    std::array<int, 2> pipe{};
    if (::pipe2(pipe.data(), O_CLOEXEC) != 0) return std::string();
    const ScopeExit close_reading_end([&] { ::close(pipe[0]); });
    // The writing end is closed here once the child has its copy; while this process held it open,
    // the reading below would never come to an end.
    const std::optional<pid_t> child = spawn(std::move(command), pipe[1]);
    ::close(pipe[1]);
    if (!child) return std::nullopt;

    std::string output;
    std::array<char, 4096> buffer{};
    const auto read_some = [&] { return ::read(pipe[0], buffer.data(), buffer.size()); };
    while (const auto count = system_call(read_some).value_or(0)) output.append(buffer.data(), count);

    // Waiting comes after reading, since a child that fills the pipe would block and never exit. A
    // dialog that is cancelled exits with a status other than zero.
    int status = 0;
    if (!system_call([&] { return ::waitpid(*child, &status, 0); }) || status != 0) return std::string();
    return output;
}

}  // namespace

std::optional<std::vector<Path>> pick_with_zenity(const PickRequest& request) {
    std::optional<std::string> printed = output_of(zenity_command(request));
    if (!printed) return std::nullopt;
    std::string output = std::move(*printed);
    // Takes off just the one line end that zenity adds, as a name may end in one itself.
    if (output.ends_with('\n')) output.pop_back();
    if (output.empty()) return std::vector<Path>{};
    if (request.kind != PickKind::OpenFiles) return std::vector<Path>{Path(output)};
    std::vector<Path> paths;
    // Paths are absolute, so "/a/x" and "/b/y" arrive as "/a/x///b/y"; the split takes the first
    // two slashes and leaves the third to the second path.
    for (const auto path : std::views::split(output, SEPARATOR)) paths.emplace_back(path.begin(), path.end());
    return paths;
}

}  // namespace brisvane::platform
