/*
 * Sets signal handlers but leaves alone the signals that were ignored at the start; `catch_signal`
 * asks `disposition_at_start`, which answers from its table once it has looked.
 */
#include "posix/signals.hpp"

#include <array>
#include <atomic>
#include <cstdint>

#include "posix/system.hpp"

namespace brisvane::platform {
namespace {

// Unknown must stay the zero value, with which the static table starts.
enum class AtStart : std::uint8_t { Unknown, Ignored, Heard };

/// Learnt when a signal is first caught, before the program has changed it.
std::array<std::atomic<AtStart>, NSIG> dispositions_at_start;

IoResult<AtStart> disposition_at_start(int signal) {
    std::atomic<AtStart>& known = dispositions_at_start.at(static_cast<std::size_t>(signal));
    if (const AtStart found = known.load(); found != AtStart::Unknown) return found;
    struct sigaction current{};
    if (::sigaction(signal, nullptr, &current) != 0) return last_error();
    const AtStart found = current.sa_handler == SIG_IGN ? AtStart::Ignored : AtStart::Heard;
    AtStart expected = AtStart::Unknown;
    // If two threads look at once, the first answer stored stands, and both return it.
    known.compare_exchange_strong(expected, found);
    return known.load();
}

}  // namespace

IoResult<bool> catch_signal(int signal, const struct sigaction& action, struct sigaction* earlier) {
    if (BRISVANE_TRY(disposition_at_start(signal)) == AtStart::Ignored) return false;
    if (::sigaction(signal, &action, earlier) != 0) return last_error();
    return true;
}

}  // namespace brisvane::platform
