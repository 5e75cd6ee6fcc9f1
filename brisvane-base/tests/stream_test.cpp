/*
 * Checks one stream contract on a pair in memory and on loopback TCP, then how a socket closes
 * under its own reader and which error kinds failures carry. Each test drives both ends from a
 * single coroutine, so connecting and accepting, or sending and reading, are joined rather than
 * awaited in turn, as either half alone would wait for the other.
 */
#include <numeric>

#include <gtest/gtest.h>

#include "brisvane/base/async/tcp.hpp"
#include "brisvane/testing/async.hpp"

namespace brisvane {
namespace {

using namespace std::chrono_literals;
using testing::run_async;

Task<> send_and_finish(ByteStream& stream, ByteView data) {
    EXPECT_TRUE(co_await stream.write_all(data));
    EXPECT_TRUE(co_await stream.shutdown_write());
}

Task<Bytes> read_to_end(ByteStream& stream) {
    Bytes all;
    Bytes buffer(65536);
    // A count of zero is the end of the stream and ends the loop. A read may fill only part of the
    // buffer, so just its first count bytes are kept.
    while (const std::size_t count = (co_await stream.read_some(buffer)).value()) {
        append(all, ByteView(buffer).first(count));
    }
    co_return all;
}

/// More than any buffer holds goes one way, and only after its end the same comes back.
Task<> check_stream_contract(ByteStream& near, ByteStream& far) {
    Bytes data(8 << 20);
    // Nothing has been sent yet, so the limit cuts this read off. The same stream is read again
    // below, which shows that a cancelled read leaves it usable.
    EXPECT_FALSE(co_await with_time_limit(1ms, far.read_some(data)));
    std::iota(data.begin(), data.end(), std::uint8_t{1});
    // The echo starts to answer after near has shut its writing down, so shutdown_write must leave
    // near able to read.
    const auto echo = [&]() -> Task<> { co_await send_and_finish(far, co_await read_to_end(far)); };
    EXPECT_TRUE(std::get<0>(co_await join_all(read_to_end(near), send_and_finish(near, data), echo())) ==
                data);
}

TEST(Stream, APairInMemoryKeepsTheContract) {
    run_async([]() -> Task<> {
        const auto [near, far] = stream_pair();
        co_await check_stream_contract(*near, *far);
    });
}

TEST(Tcp, KeepsTheContractOverANameAndBothFamilies) {
    for (const auto& [ip, host] :
         {std::pair(IpAddress::loopback_v4(), "localhost"), {IpAddress::loopback_v6(), "::1"}}) {
        run_async([&]() -> Task<> {
            auto listener = TcpListener::listen({ip}).value();
            // An accept that was cut off must not spoil the next one on the same listener.
            EXPECT_FALSE(co_await with_time_limit(1ms, listener.accept()));
            auto [near, far] =
                co_await join_all(TcpStream::connect(host, listener.local_address().port), listener.accept());
            // The name localhost may stand for both families, so the peer's address shows which
            // one was used.
            EXPECT_EQ(far.value().peer_address().ip, ip);
            co_await check_stream_contract(near.value(), *far);
        });
    }
}

TEST(Tcp, AReaderMayEndWithItsSocketOnTheReadinessThatWokeIt) {
    run_async([]() -> Task<> {
        auto listener = TcpListener::listen({IpAddress::loopback_v4()}).value();
        auto [near, far] = co_await join_all(TcpStream::connect(listener.local_address()), listener.accept());
        // The reader waits for the byte, and then its task ends and closes the socket that woke it.
        const auto read_once = [](TcpStream stream, TcpStream& writer) -> Task<std::size_t> {
            Bytes buffer(16);
            const Bytes byte{std::uint8_t{'x'}};
            const auto [count, written] = co_await join_all(stream.read_some(buffer), writer.write_all(byte));
            co_return count.value();
        };
        EXPECT_EQ(co_await spawn(read_once(std::move(near.value()), far.value())).join(), 1U);
    });
}

TEST(Tcp, FailuresHavePortableKinds) {
    run_async([]() -> Task<> {
        std::optional listener = TcpListener::listen({IpAddress::loopback_v4()}).value();
        // Copied out first, because the address is used again once the listener is gone.
        const SocketAddress address = listener->local_address();
        EXPECT_EQ(TcpListener::listen(address).error().kind, IoErrorKind::AddressInUse);
        listener.reset();
        const IoError refused = (co_await TcpStream::connect(address)).error();
        EXPECT_EQ(refused.kind, IoErrorKind::ConnectionRefused);
        // A refused connection is error 111 on Linux, for example, so the text there ends with
        // "(os error 111)".
        EXPECT_TRUE(refused.message.ends_with(" (os error " + std::to_string(refused.os_code.value()) + ")"));
        EXPECT_EQ((co_await resolve("", 22)).error().kind, IoErrorKind::InvalidInput);
    });
}

}  // namespace
}  // namespace brisvane
