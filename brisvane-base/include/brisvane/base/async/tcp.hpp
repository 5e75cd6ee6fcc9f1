#pragma once

#include <memory>
#include <string>
#include <vector>

#include "brisvane/base/address.hpp"
#include "brisvane/base/async/stream.hpp"

namespace brisvane {

namespace detail {
struct TcpSocket;
struct TcpAcceptor;
}  // namespace detail

/// The addresses of a host name or literal, in the system's order. Never empty.
Task<IoResult<std::vector<SocketAddress>>> resolve(std::string host, std::uint16_t port);

/// A TCP connection, with TCP_NODELAY on. It is used on the strand that opened it.
class TcpStream final : public ByteStream {
public:
    static Task<IoResult<TcpStream>> connect(SocketAddress address);
    /// Tries each address of the host in turn; the error is that of the last.
    static Task<IoResult<TcpStream>> connect(std::string host, std::uint16_t port);

    explicit TcpStream(std::shared_ptr<detail::TcpSocket> socket) : socket_(std::move(socket)) {}
    TcpStream(TcpStream&&) noexcept = default;
    TcpStream& operator=(TcpStream&& other) noexcept {
        std::swap(socket_, other.socket_);
        return *this;
    }
    ~TcpStream() override;

    Task<IoResult<std::size_t>> read_some(MutableByteView buffer) override;
    Task<IoResult<std::size_t>> write_some(ByteView data) override;
    Task<IoResult<void>> shutdown_write() override;

    /// Leaves a byte sent as urgent in its place in the stream; the system otherwise takes it out.
    void read_urgent_data_in_line();

    /// The other end.
    [[nodiscard]] SocketAddress peer_address() const;

private:
    std::shared_ptr<detail::TcpSocket> socket_;
};

/// A listening socket. It is used on the strand that opened it.
class TcpListener {
public:
    /// Listens on the address; port 0 picks a free one. An IPv6 listener takes IPv6 only.
    static IoResult<TcpListener> listen(SocketAddress address);

    TcpListener(TcpListener&&) noexcept = default;
    TcpListener& operator=(TcpListener&& other) noexcept {
        std::swap(acceptor_, other.acceptor_);
        return *this;
    }
    ~TcpListener();

    [[nodiscard]] SocketAddress local_address() const;
    /// The next connection. When cancelled, it has taken none.
    Task<IoResult<TcpStream>> accept();

private:
    explicit TcpListener(std::shared_ptr<detail::TcpAcceptor> acceptor) : acceptor_(std::move(acceptor)) {}

    std::shared_ptr<detail::TcpAcceptor> acceptor_;
};

}  // namespace brisvane
