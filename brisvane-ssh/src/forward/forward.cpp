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

/// Listens on all the addresses with one port. A computer without IPv6 does without ::1.
Result<std::vector<TcpListener>, Error::ListenFailed> listen_on(const std::vector<IpAddress>& addresses,
                                                                std::uint16_t port) {
    std::vector<TcpListener> listeners;
    for (const IpAddress& ip : addresses) {
        auto listener = TcpListener::listen({ip, port});
        if (listener) {
            port = listener->local_address().port;
            listeners.push_back(std::move(*listener));
        } else if (const IoErrorKind kind = listener.error().kind; listeners.empty() ||
                                                                   kind == IoErrorKind::PermissionDenied ||
                                                                   kind == IoErrorKind::AddressInUse) {
            return fail(Error::ListenFailed{{ip, port}, listener.error()});
        }
    }
    return listeners;
}

Result<std::vector<TcpListener>, Error> listen_here(const ForwardSpec& spec) {
    const auto addresses = parse_bind_address(spec.bind_address);
    if (!addresses) return fail(Error{Error::InvalidBindAddress{spec.bind_address}});
    if (const auto open = std::ranges::find_if_not(*addresses, &IpAddress::is_loopback);
        spec.kind == ForwardKind::Dynamic && open != addresses->end()) {
        return fail(Error{Error::DynamicNotLoopback{*open}});
    }
    for (int tries = addresses->size() > 1 && spec.bind_port == 0 ? MAX_TRIES_FOR_A_COMMON_PORT : 1;;) {
        auto listeners = listen_on(*addresses, spec.bind_port);
        if (listeners) return std::move(*listeners);
        if (listeners.error().error.kind != IoErrorKind::AddressInUse || --tries == 0) {
            return fail(Error{listeners.error()});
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
        for (TcpListener& listener : BRISVANE_CO_TRY(listen_here(spec))) listeners->add(std::move(listener));
    }
    co_return StartedForward(std::move(listeners));
}

}  // namespace brisvane::ssh
