#include "brisvane/platform/end_requests.hpp"

#include <array>
#include <atomic>
#include <csignal>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include "posix/signals.hpp"
#include "posix/system.hpp"

namespace brisvane::platform {
namespace {

constexpr std::array LISTENED_SIGNALS{SIGINT, SIGTERM, SIGHUP};

std::atomic<int> signal_pipe = -1;

void note_signal(int signal) {
    const int saved_errno = errno;
    const auto number = static_cast<char>(signal);
    // A full pipe has enough to tell already.
    [[maybe_unused]] const auto written = ::write(signal_pipe, &number, 1);
    errno = saved_errno;
}

EndRequest request_of(int signal) {
    return signal == SIGINT ? EndRequest::Interrupt : EndRequest::End;
}

}  // namespace

struct EndRequests::Listener {
    int read_end = -1;
    int write_end = -1;
    std::array<struct sigaction, LISTENED_SIGNALS.size()> earlier{};
    std::array<bool, LISTENED_SIGNALS.size()> caught{};
    std::thread thread;

    ~Listener() {
        for (std::size_t i = 0; i < LISTENED_SIGNALS.size(); ++i) {
            if (caught[i]) ::sigaction(LISTENED_SIGNALS[i], &earlier[i], nullptr);
        }
        signal_pipe = -1;
        // The thread sees the end of the pipe.
        if (write_end != -1) ::close(write_end);
        if (thread.joinable()) thread.join();
        if (read_end != -1) ::close(read_end);
    }
};

EndRequests::EndRequests(std::unique_ptr<Listener> listener) : listener_(std::move(listener)) {}

EndRequests::~EndRequests() = default;

IoResult<std::unique_ptr<EndRequests>> EndRequests::listen(std::function<void(EndRequest)> on_request) {
    auto listener = std::make_unique<Listener>();
    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0) return last_error();
    listener->read_end = ends[0];
    listener->write_end = ends[1];
    if (::fcntl(listener->write_end, F_SETFL, O_NONBLOCK) != 0) return last_error();

    listener->thread = std::thread([pipe = listener->read_end, on_request = std::move(on_request)] {
        ::pthread_setname_np(::pthread_self(), "brisvane-signals");
        char signal = 0;
        while (system_call([&] { return ::read(pipe, &signal, 1); }).value_or(0) == 1)
            on_request(request_of(signal));
    });
    signal_pipe = listener->write_end;
    struct sigaction action{};
    action.sa_handler = note_signal;
    action.sa_flags = SA_RESTART;
    ::sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < LISTENED_SIGNALS.size(); ++i)
        listener->caught[i] = BRISVANE_TRY(catch_signal(LISTENED_SIGNALS[i], action, &listener->earlier[i]));
    return std::unique_ptr<EndRequests>(new EndRequests(std::move(listener)));
}

}  // namespace brisvane::platform
