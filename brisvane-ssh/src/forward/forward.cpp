#include "brisvane/ssh/forward/forward.hpp"

#include <algorithm>

#include "brisvane/base/async/strand.hpp"
#include "brisvane/base/async/time.hpp"
#include "brisvane/ssh/remote_listener.hpp"
#include "connections.hpp"

namespace brisvane::ssh {
namespace {

using Error = ForwardStartError;

/// A free port of one address family may be taken in the other.
constexpr int MAX_TRIES_FOR_A_COMMON_PORT = 5;
constexpr std::chrono::milliseconds PAUSE_AFTER_FAILED_ACCEPT{200};

struct Listening {
    std::vector<TcpListener> listeners;
    std::vector<Error::ListenFailed> failures;
};

/// Listens on all the addresses with one port. A computer without IPv6 does without ::1 and [::]. For every
/// interface, one family is enough: where the other fails, that is told but not fatal.
Result<Listening, Error::ListenFailed> listen_on(const std::vector<IpAddress>& addresses, std::uint16_t port,
                                                 bool one_is_enough) {
    Listening listening;
    std::optional<Error::ListenFailed> first_failure;
    for (const IpAddress& ip : addresses) {
        auto listener = TcpListener::listen({ip, port});
        if (listener) {
            port = listener->local_address().port;
            listening.listeners.push_back(std::move(*listener));
            continue;
        }
        Error::ListenFailed failure{{ip, port}, listener.error()};
        const IoErrorKind kind = failure.error.kind;
        if (!first_failure) first_failure = failure;
        if (one_is_enough) {
            // A family that this computer does not have is nothing to tell.
            if (kind != IoErrorKind::Unsupported && kind != IoErrorKind::AddressNotAvailable)
                listening.failures.push_back(std::move(failure));
        } else if (listening.listeners.empty() || kind == IoErrorKind::PermissionDenied ||
                   kind == IoErrorKind::AddressInUse) {
            return fail(std::move(failure));
        }
    }
    if (listening.listeners.empty()) return fail(std::move(*first_failure));
    return listening;
}

bool port_was_taken(const Result<Listening, Error::ListenFailed>& listening) {
    if (!listening) return listening.error().error.kind == IoErrorKind::AddressInUse;
    return std::ranges::any_of(listening->failures, [](const Error::ListenFailed& failure) {
        return failure.error.kind == IoErrorKind::AddressInUse;
    });
}

Result<Listening, Error> listen_here(const ForwardSpec& spec) {
    const auto addresses = parse_bind_address(spec.bind_address);
    if (!addresses) return fail(Error{Error::InvalidBindAddress{spec.bind_address}});
    if (const auto open = std::ranges::find_if_not(*addresses, &IpAddress::is_loopback);
        spec.kind == ForwardKind::Dynamic && open != addresses->end()) {
        return fail(Error{Error::DynamicNotLoopback{*open}});
    }
    const bool one_is_enough = std::ranges::none_of(*addresses, &IpAddress::is_loopback);
    // A free port picked in one family may be taken in the other; then another is picked.
    for (int tries = addresses->size() > 1 && spec.bind_port == 0 ? MAX_TRIES_FOR_A_COMMON_PORT : 1;;) {
        auto listening = listen_on(*addresses, spec.bind_port, one_is_enough);
        if (!port_was_taken(listening) || --tries == 0) {
            if (!listening) return fail(Error{listening.error()});
            return std::move(*listening);
        }
    }
}

Task<Result<RemoteListener, Error>> listen_on_server(SshConnection connection, ForwardSpec spec) {
    auto listener = co_await request_tcpip_forward(std::move(connection), spec.bind_address, spec.bind_port);
    co_return map_error(std::move(listener), [&](const SshError& error) -> Error {
        if (!std::holds_alternative<SshError::RequestRefused>(error.value))
            return {Error::ConnectionClosed{}};
        return {Error::RemoteRefused{format_host_port(spec.bind_address, spec.bind_port)}};
    });
}

}  // namespace

/// The places where a forward listens, each with the task that accepts there.
class StartedForward::Listeners {
public:
    explicit Listeners(std::shared_ptr<ForwardShared> forward)
        : forward_(std::move(forward)), watching_(spawn(close_when_connection_ends())) {}
    Listeners(const Listeners&) = delete;
    Listeners& operator=(const Listeners&) = delete;
    ~Listeners() {
        forward_->stop.raise();
        close();
    }

    void add(TcpListener listener) {
        announce({listener.local_address().to_string()});
        accepting_.spawn(accept_here(std::move(listener)));
    }

    void add(RemoteListener listener, std::string_view bind_address) {
        announce({format_host_port(bind_address, listener.port()), true});
        accepting_.spawn(accept_from_server(remote_.emplace(std::move(listener))));
    }

    void note_failures(std::vector<Error::ListenFailed> failures) {
        forward_->status.update(
            [&](ForwardLiveStatus& status) { status.listen_failures = std::move(failures); });
    }

    [[nodiscard]] Watcher<ForwardLiveStatus> status() const { return forward_->status.watch(); }

    Task<> stop() {
        forward_->stop.raise();
        close();
        if (remote_) co_await with_time_limit(forward_->limits.cancel, remote_->cancel_tcpip_forward());
    }

private:
    void announce(ListenAddress address) {
        forward_->status.update(
            [&](ForwardLiveStatus& status) { status.listen_addresses.push_back(std::move(address)); });
    }

    void close() {
        accepting_.abort();
        forward_->status.update([](ForwardLiveStatus& status) { status.stopped = true; });
    }

    /// The connections end by themselves, once they have passed on what was received.
    Task<> close_when_connection_ends() {
        co_await forward_->connection.ended();
        close();
    }

    Task<> accept_here(TcpListener listener) {
        for (;;) {
            if (auto socket = co_await listener.accept()) {
                serve_local_connection(forward_, std::move(*socket));
            } else {
                forward_->note_error({ForwardConnectionError::AcceptFailed{socket.error()}});
                co_await sleep_for(PAUSE_AFTER_FAILED_ACCEPT);
            }
        }
    }

    Task<> accept_from_server(RemoteListener& listener) {
        while (auto channel = co_await listener.accept())
            serve_remote_connection(forward_, std::move(*channel));
    }

    std::shared_ptr<ForwardShared> forward_;
    std::optional<RemoteListener> remote_;
    TaskGroup accepting_;
    TaskHandle<> watching_;
};

StartedForward::StartedForward(std::unique_ptr<Listeners> listeners) : listeners_(std::move(listeners)) {}
StartedForward::StartedForward(StartedForward&&) noexcept = default;
StartedForward& StartedForward::operator=(StartedForward&&) noexcept = default;
StartedForward::~StartedForward() = default;

Watcher<ForwardLiveStatus> StartedForward::status() const {
    return listeners_->status();
}

Task<> StartedForward::stop() {
    return listeners_->stop();
}

Task<Result<StartedForward, ForwardStartError>> start_forward(ForwardSpec spec, SshConnection connection,
                                                              ForwardTimeLimits limits) {
    if (connection.has_ended()) co_return fail(Error{Error::ConnectionClosed{}});
    std::optional<ForwardTarget> target;
    if (spec.kind != ForwardKind::Dynamic) {
        if (!spec.target_host) co_return fail(Error{Error::MissingTarget{spec.kind}});
        target = ForwardTarget{*spec.target_host, spec.target_port};
    }

    auto listeners = std::make_unique<StartedForward::Listeners>(std::make_shared<ForwardShared>(
        connection, std::move(target), limits,
        Watch(ForwardLiveStatus{.beyond_loopback = !is_loopback_bind_address(spec.bind_address)})));
    if (spec.kind == ForwardKind::Remote) {
        RemoteListener listener = BRISVANE_CO_TRY(co_await listen_on_server(connection, spec));
        listeners->add(std::move(listener), spec.bind_address);
    } else {
        Listening listening = BRISVANE_CO_TRY(listen_here(spec));
        listeners->note_failures(std::move(listening.failures));
        for (TcpListener& listener : listening.listeners) listeners->add(std::move(listener));
    }
    co_return StartedForward(std::move(listeners));
}

}  // namespace brisvane::ssh
