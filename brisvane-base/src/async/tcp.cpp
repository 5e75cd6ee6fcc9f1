/*
 * Connects, listens and moves bytes over TCP on the loop of the task that asks. A read, write or
 * accept is tried at once on a non-blocking socket and, if it would block, tried again after
 * `until_ready` reports that direction ready. Host names go through `run_blocking`, since the
 * system's lookup blocks. Tasks share a socket by `shared_ptr`, and the stream or listener closes
 * it when destroyed.
 */
#include "brisvane/base/async/tcp.hpp"

#include <algorithm>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/v6_only.hpp>
#include <fmt/core.h>

#include "brisvane/base/async/blocking.hpp"
#include "brisvane/base/utf8.hpp"
#include "event_loop.hpp"

// Asio only reports readiness here; the reading and writing itself never blocks. So the system never
// holds a task's buffer, and a task can be destroyed at any wait.

namespace brisvane {

namespace asio = boost::asio;
using asio::ip::tcp;
using boost::system::error_code;

namespace {

constexpr int LISTEN_BACKLOG = 128;

/// The tasks that wait for one direction of a socket.
struct Readiness {
    bool asked = false;
    WaitList waiting;
};

template <class Handle>
struct Socket {
    // Declared before `handle`, which is made from its context and must be destroyed before the
    // loop is let go.
    std::shared_ptr<detail::EventLoop> loop = detail::EventLoop::current().shared_from_this();
    Handle handle{loop->context()};
    Readiness reading;
    Readiness writing;

    void close() {
        error_code ignored;
        handle.close(ignored);
    }
};

/// A wait that was cancelled leaves its question with the reactor, for the next wait to share.
template <class State>
Wakeup until_ready(const std::shared_ptr<State>& socket, asio::socket_base::wait_type direction) {
    // The handler keeps this reference into the socket, so it may use it only after locking
    // `alive`.
    Readiness& readiness = direction == asio::socket_base::wait_read ? socket->reading : socket->writing;
    if (!std::exchange(readiness.asked, true)) {
        socket->handle.async_wait(direction,
                                  [alive = std::weak_ptr(socket), &readiness](error_code /*error*/) {
                                      // Kept while its tasks run, though one of them may close it.
                                      const auto kept = alive.lock();
                                      if (!kept) return;
                                      // Cleared before the tasks resume, as one of them may find
                                      // the socket not ready and must be able to ask again.
                                      readiness.asked = false;
                                      readiness.waiting.resume_all();
                                  });
    }
    return readiness.waiting.wait();
}

// An interrupted call is treated like one that would block: if the socket is ready after all, the
// wait ends at once.
bool must_wait(const error_code& error) {
    return error == asio::error::would_block || error == asio::error::try_again ||
           error == asio::error::interrupted;
}

IoError io_error(const error_code& error) {
    if (error.category() == boost::system::system_category()) return IoError::from_os(error.value());
    return {IoErrorKind::Other, lossy_utf8(error.message())};
}

tcp::endpoint to_endpoint(const SocketAddress& address) {
    const auto copy_into = [&](auto bytes) {
        std::ranges::copy(address.ip.bytes(), bytes.begin());
        return bytes;
    };
    using asio::ip::address_v4;
    using asio::ip::address_v6;
    if (address.ip.is_v6())
        return {address_v6(copy_into(address_v6::bytes_type()), address.scope), address.port};
    return {address_v4(copy_into(address_v4::bytes_type())), address.port};
}

SocketAddress from_endpoint(const tcp::endpoint& endpoint) {
    if (endpoint.address().is_v4())
        return {IpAddress(endpoint.address().to_v4().to_bytes()), endpoint.port()};
    const auto v6 = endpoint.address().to_v6();
    // The scope tells which network interface a link-local address belongs to; without it such an
    // address is ambiguous.
    return {IpAddress(v6.to_bytes()), endpoint.port(), static_cast<std::uint32_t>(v6.scope_id())};
}

IoResult<std::vector<SocketAddress>> look_up(const std::string& host, std::uint16_t port) {
    asio::io_context context;
    error_code error;
    const auto found =
        tcp::resolver(context).resolve(host, std::to_string(port), tcp::resolver::numeric_service, error);
    if (error || found.empty()) {
        // A lookup that succeeds with no entries counts as host not found, so callers can rely on
        // at least one address.
        const IoError cause = io_error(error ? error : asio::error::host_not_found);
        return fail(IoError{IoErrorKind::NotFound, std::string(HOST_LOOKUP_FAILED_TEXT) + cause.message});
    }
    std::vector<SocketAddress> addresses;
    for (const auto& entry : found) {
        const SocketAddress address = from_endpoint(entry.endpoint());
        // The system may list an address twice. The order is kept, because `connect` tries the
        // addresses in turn.
        if (std::ranges::count(addresses, address) == 0) addresses.push_back(address);
    }
    return addresses;
}

}  // namespace

struct detail::TcpSocket : Socket<tcp::socket> {
    SocketAddress peer;

    IoResult<void> prepare() {
        error_code error;
        // Asio's plain reads and writes would otherwise wait inside the call and hold up the other
        // tasks on the loop.
        handle.non_blocking(true, error);
        if (error) return fail(io_error(error));
        // Fails only on a connection that is already dead, which the first read reports.
        handle.set_option(tcp::no_delay(true), error);
        return {};
    }
};

struct detail::TcpAcceptor : Socket<tcp::acceptor> {
    SocketAddress address;
};

Task<IoResult<std::vector<SocketAddress>>> resolve(std::string host, std::uint16_t port) {
    if (const auto ip = IpAddress::parse(host)) co_return std::vector<SocketAddress>{{*ip, port}};
    // The system would look up this computer for an empty name, and stop reading at a NUL.
    if (host.empty() || host.contains('\0'))
        co_return fail(IoError{IoErrorKind::InvalidInput, std::string(INVALID_HOST_NAME_TEXT)});
    // The job owns the name, since it runs on another thread and may outlast this task.
    co_return co_await run_blocking([host = std::move(host), port] { return look_up(host, port); });
}

Task<IoResult<TcpStream>> TcpStream::connect(SocketAddress address) {
    const auto socket = std::make_shared<detail::TcpSocket>();
    socket->peer = address;
    TcpStream stream(socket);  // closes the socket when this task is cancelled

    auto [report, outcome] = one_shot_channel<error_code>();
    // This also opens the socket, which is why `prepare` comes later. The handler holds only its
    // end of the channel, so the task may be destroyed in the meantime.
    socket->handle.async_connect(to_endpoint(address),
                                 [to = std::move(report)](error_code error) mutable { to.send(error); });
    if (const error_code error = *co_await outcome.receive()) co_return fail(io_error(error));
    BRISVANE_CO_TRY(socket->prepare());
    co_return stream;
}

Task<IoResult<TcpStream>> TcpStream::connect(std::string host, std::uint16_t port) {
    const auto addresses = BRISVANE_CO_TRY(co_await resolve(std::move(host), port));
    for (std::size_t next = 0;;) {
        auto stream = co_await connect(addresses[next]);
        // Gives the first success or the last failure. With two addresses, the second failure
        // makes `next` 2 and ends the loop.
        if (stream || ++next == addresses.size()) co_return stream;
    }
}

TcpStream::~TcpStream() {
    // Closed here and not left to the last reference, which a running handler may hold for a
    // moment longer.
    if (socket_) socket_->close();
}

Task<IoResult<std::size_t>> TcpStream::read_some(MutableByteView buffer) {
    co_await Cooperate();
    for (;;) {
        error_code error;
        const std::size_t count =
            socket_->handle.read_some(asio::buffer(buffer.data(), buffer.size()), error);
        // The end of the stream is no error: it gives a count of zero, which `read_exact` turns
        // into its own error.
        if (!error || error == asio::error::eof) co_return count;
        if (!must_wait(error)) co_return fail(io_error(error));
        // Readiness is only a hint, as another task may take the bytes first, so the read is tried
        // again.
        co_await until_ready(socket_, tcp::socket::wait_read);
    }
}

Task<IoResult<std::size_t>> TcpStream::write_some(ByteView data) {
    co_await Cooperate();
    for (;;) {
        error_code error;
        const std::size_t count = socket_->handle.write_some(asio::buffer(data.data(), data.size()), error);
        if (!error) co_return count;
        if (!must_wait(error)) co_return fail(io_error(error));
        co_await until_ready(socket_, tcp::socket::wait_write);
    }
}

Task<IoResult<void>> TcpStream::shutdown_write() {
    error_code error;
    socket_->handle.shutdown(tcp::socket::shutdown_send, error);
    if (error) co_return fail(io_error(error));
    co_return {};
}

void TcpStream::read_urgent_data_in_line() {
    error_code ignored;  // a connection that is already dead is reported by the first read
    socket_->handle.set_option(tcp::socket::out_of_band_inline(true), ignored);
}

SocketAddress TcpStream::peer_address() const {
    return socket_->peer;
}

IoResult<TcpListener> TcpListener::listen(SocketAddress address) {
    // Where sockets are descriptors, reuse lets a restarted listener past its old connections. Winsock
    // does that anyway, and takes the option as leave to share the port with another listener.
    constexpr bool REUSE_ADDRESS = std::is_same_v<tcp::acceptor::native_handle_type, int>;

    auto acceptor = std::make_shared<detail::TcpAcceptor>();
    tcp::acceptor& handle = acceptor->handle;
    const tcp::endpoint endpoint = to_endpoint(address);
    error_code error;
    handle.open(endpoint.protocol(), error);
    // Each step runs only if those before it succeeded, so one check at the end reports the first
    // error. The options must be set before `bind` to have their effect.
    if (!error && REUSE_ADDRESS) handle.set_option(tcp::acceptor::reuse_address(true), error);
    // Systems differ in whether an IPv6 listener also takes IPv4 connections by default.
    if (!error && address.ip.is_v6()) handle.set_option(asio::ip::v6_only(true), error);
    if (!error) handle.bind(endpoint, error);
    if (!error) handle.listen(LISTEN_BACKLOG, error);
    if (!error) handle.non_blocking(true, error);
    // Asked of the system after binding, so that a requested port of 0 is replaced by the port it
    // chose.
    if (!error) acceptor->address = from_endpoint(handle.local_endpoint(error));
    if (error) return fail(io_error(error));
    return TcpListener(std::move(acceptor));
}

TcpListener::~TcpListener() {
    if (acceptor_) acceptor_->close();
}

SocketAddress TcpListener::local_address() const {
    return acceptor_->address;
}

Task<IoResult<TcpStream>> TcpListener::accept() {
    co_await Cooperate();
    auto socket = std::make_shared<detail::TcpSocket>();
    tcp::endpoint peer;
    for (;;) {
        error_code error;
        acceptor_->handle.accept(socket->handle, peer, error);
        if (!error) break;
        if (!must_wait(error)) co_return fail(io_error(error));
        co_await until_ready(acceptor_, tcp::acceptor::wait_read);
    }
    socket->peer = from_endpoint(peer);
    // The listener's non-blocking mode is not relied on to carry over to the new socket.
    BRISVANE_CO_TRY(socket->prepare());
    co_return TcpStream(std::move(socket));
}

}  // namespace brisvane
