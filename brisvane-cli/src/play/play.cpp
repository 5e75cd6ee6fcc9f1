#include "play/play.hpp"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <thread>
#include <utility>

#include <fmt/core.h>

#include "brisvane/platform/console.hpp"
#include "brisvane/record/ttyrec.hpp"
#include "messages.hpp"
#include "play/safe_output.hpp"

namespace brisvane::cli {
namespace {

using Outcome = Result<void, std::string>;

constexpr double MIN_SPEED = 0.125;
constexpr double MAX_SPEED = 64;
constexpr double MAX_IDLE_SECONDS = 86'400;

constexpr const char* NEEDS_ONE_FILE = "play needs exactly one recording file";

std::optional<double> parse_number(std::string_view text, double min, double max) {
    if (text.starts_with('+')) text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.begin(), text.end(), value);
    if (error == std::errc() && end == text.end() && value >= min && value <= max) return value;
    return std::nullopt;
}

Outcome set_speed(PlayOptions& options, const std::string& value) {
    const auto speed = parse_number(value, MIN_SPEED, MAX_SPEED);
    if (!speed)
        return fail(
            fmt::format("invalid speed {}: give a number from {} to {}", value, MIN_SPEED, MAX_SPEED));
    options.speed = *speed;
    return {};
}

Outcome set_idle_limit(PlayOptions& options, const std::string& value) {
    const auto limit = parse_number(value, 0, MAX_IDLE_SECONDS);
    if (!limit)
        return fail(fmt::format("invalid idle limit {}: give a number of seconds, 0 for none", value));
    options.idle_limit = *limit > 0 ? std::optional(Seconds(*limit)) : std::nullopt;
    return {};
}

/// The filter gives whole, valid UTF-8, so its output needs no further care.
Outcome write_filtered(std::string_view text) {
    return map_error(platform::write_standard_stream(platform::StandardStream::Output, text),
                     [](const IoError& error) { return "could not write the output: " + describe(error); });
}

Outcome play_records(record::TtyrecReader reader, Pacer pacer, SafeOutput& filter) {
    for (std::string shown;; shown.clear()) {
        const auto next = reader.next();
        if (!next) return fail(describe(next.error()));
        if (!*next) return {};
        std::this_thread::sleep_for(pacer.pause_before((*next)->time));
        filter.feed(chars_of((*next)->data), shown);
        BRISVANE_TRY(write_filtered(shown));
    }
}

Outcome play(const PlayOptions& options) {
    // Records are read one at a time, so a pipe does as well as a file.
    auto reader = record::TtyrecReader::open_stream(path_from_utf8(options.file));
    if (!reader) return fail(fmt::format("could not open {}: {}", options.file, describe(reader.error())));

    // This fails when the output is redirected, and then needs no mode.
    const auto mode = platform::ConsoleModeGuard::enter(platform::ConsoleMode::Playback);
    SafeOutput filter;
    const Outcome played = play_records(std::move(*reader), Pacer(options), filter);

    std::string closing;
    filter.finish(closing);
    const Outcome closed = write_filtered(closing);
    return played ? closed : played;
}

}  // namespace

Result<PlayOptions, std::string> parse_play_args(Arguments arguments) {
    PlayOptions options;
    bool has_file = false;
    bool options_ended = false;
    for (auto next = arguments.begin(); next != arguments.end();) {
        const std::string& argument = *next++;
        const bool is_speed = argument == "-s" || argument == "--speed";
        if (options_ended || argument.size() < 2 || !argument.starts_with('-')) {
            if (std::exchange(has_file, true)) return fail(NEEDS_ONE_FILE);
            options.file = argument;
        } else if (argument == "--") {
            options_ended = true;
        } else if (is_speed || argument == "-i" || argument == "--idle-limit") {
            if (next == arguments.end()) return fail(argument + " needs a value");
            BRISVANE_TRY((is_speed ? set_speed : set_idle_limit)(options, *next++));
        } else {
            return fail(fmt::format("unknown option {} for play", argument));
        }
    }
    if (!has_file) return fail(NEEDS_ONE_FILE);
    return options;
}

Seconds Pacer::pause_before(std::chrono::microseconds time) {
    const auto previous = latest_.value_or(time);
    latest_ = std::max(previous, time);
    const Seconds gap = *latest_ - previous;
    return std::min(gap, idle_limit_.value_or(gap)) / speed_;
}

ExitStatus run_play(Arguments arguments) {
    const auto options = parse_play_args(arguments);
    if (!options) return print_usage_error(options.error());
    const Outcome played = play(*options);
    return played ? STATUS_SUCCESS : print_local_failure(played.error());
}

}  // namespace brisvane::cli
