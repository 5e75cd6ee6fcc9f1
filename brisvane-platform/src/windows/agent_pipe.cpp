/*
 * Connects to the named pipe of the SSH agent and offers blocking reads and writes on it that an
 * interruption can end early. The pipe is opened for overlapped I/O, and both directions go
 * through one transfer routine, which waits for either completion or interruption. They also share
 * the completion event, so a read and a write must not overlap.
 */
#include "brisvane/platform/agent_pipe.hpp"

#include <array>

#include "system.hpp"

namespace brisvane::platform {

namespace {

/// The agent serves one new connection at a time; a busy pipe is tried again this often, with this wait.
constexpr int MAX_OPEN_ATTEMPTS = 5;
constexpr DWORD BUSY_WAIT_MILLISECONDS = 400;

// Only a busy pipe is tried again; any other failure returns at once. Five attempts have four
// waits between them, so the waiting adds up to about 1.6 seconds at most.
IoResult<HANDLE> open_pipe(const Path& address) {
    // Whoever owns the pipe may learn who we are, but may not act as us.
    constexpr DWORD FLAGS = FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION;
    for (int attempt = 1;; ++attempt) {
        const HANDLE pipe = ::CreateFileW(address.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                          OPEN_EXISTING, FLAGS, nullptr);
        if (pipe != INVALID_HANDLE_VALUE) return pipe;
        if (::GetLastError() != ERROR_PIPE_BUSY || attempt == MAX_OPEN_ATTEMPTS) return last_error();
        ::WaitNamedPipeW(address.c_str(), BUSY_WAIT_MILLISECONDS);
    }
}

}  // namespace

struct AgentPipe::System {
    HANDLE pipe;
    HANDLE finished = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // Nothing resets this event, so after one interruption a later transfer that does not complete
    // at once is cancelled as well.
    HANDLE interrupted = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);

    /// Runs an overlapped read or write to its end, which an interruption brings about early.
    template <class Start>
    IoResult<std::size_t> transfer(Start start) {
        OVERLAPPED operation{};
        operation.hEvent = finished;
        if (!start(&operation) && ::GetLastError() != ERROR_IO_PENDING) return last_error();

        // The wait reports the lowest signalled index, so with `finished` first a completed
        // transfer keeps its result even if an interruption came too.
        const std::array events{finished, interrupted};
        if (::WaitForMultipleObjects(events.size(), events.data(), FALSE, INFINITE) != WAIT_OBJECT_0)
            ::CancelIoEx(pipe, &operation);
        DWORD count = 0;
        // Waits for the real end even after a cancel, because the system may use `operation` and
        // the caller's buffer until then. A cancelled transfer normally ends as an error, but if
        // it completed first, its count is returned.
        if (!::GetOverlappedResult(pipe, &operation, &count, TRUE)) return last_error();
        return count;
    }
};

std::optional<Path> agent_address() {
    return Path(LR"(\\.\pipe\openssh-ssh-agent)");
}

IoResult<std::shared_ptr<AgentPipe>> AgentPipe::open(const Path& address) {
    auto pipe = std::make_shared<AgentPipe>(std::make_unique<System>(BRISVANE_TRY(open_pipe(address))));
    if (pipe->system_->finished == nullptr || pipe->system_->interrupted == nullptr) return last_error();
    return pipe;
}

AgentPipe::AgentPipe(std::unique_ptr<System> system) : system_(std::move(system)) {}

AgentPipe::~AgentPipe() {
    for (const HANDLE handle : {system_->pipe, system_->finished, system_->interrupted}) {
        if (handle != nullptr) ::CloseHandle(handle);
    }
}

IoResult<std::size_t> AgentPipe::read_some(MutableByteView buffer) {
    auto count = system_->transfer([&](OVERLAPPED* operation) {
        return ::ReadFile(system_->pipe, buffer.data(), static_cast<DWORD>(buffer.size()), nullptr,
                          operation);
    });
    // The agent closing its end counts as the end of the stream, not as a failure.
    if (!count && count.error().os_code == ERROR_BROKEN_PIPE) return 0;
    return count;
}

IoResult<std::size_t> AgentPipe::write_some(ByteView data) {
    return system_->transfer([&](OVERLAPPED* operation) {
        return ::WriteFile(system_->pipe, data.data(), static_cast<DWORD>(data.size()), nullptr, operation);
    });
}

void AgentPipe::interrupt() {
    ::SetEvent(system_->interrupted);
}

}  // namespace brisvane::platform
