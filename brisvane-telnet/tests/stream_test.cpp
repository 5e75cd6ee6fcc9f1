/*
 * Tests the stream against a real telnet server with a shell, and against a scripted peer in the
 * same process. The Telnetd tests check that terminal type, sizes, pastes and interrupts arrive as
 * meant. The TelnetStream tests use a narrow pipe, whose far end reads only when told to, to bring
 * about full queues, floods and stalls.
 */
#include "brisvane/telnet/stream.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "brisvane/testing/async.hpp"
#include "brisvane/testing/files.hpp"
#include "brisvane/testing/peers.hpp"

namespace brisvane::telnet {
namespace {

using namespace std::chrono_literals;
using testing::LOOPBACK;
using testing::run_async;

constexpr WindowSize SIZE{120, 40};
// The client never agrees to echo, so the option stays off and every repetition earns another
// WONT_ECHO. That makes it a handy source of replies.
constexpr std::string_view DO_ECHO = "\xff\xfd\x01";
constexpr std::string_view WONT_ECHO = "\xff\xfc\x01";

std::string repeat(std::string_view text, std::size_t times) {
    std::string repeated;
    while (times-- > 0) repeated += text;
    return repeated;
}

template <class T>
std::string error_of(const TelnetResult<T>& result) {
    return result ? "no error" : describe(result.error());
}

/// What the terminal gets until it holds `text` or, without a text, until the server closes.
Task<std::string> receive_until(TelnetStream& telnet, std::string text = {}) {
    std::string shown;
    // Searches all that has come so far, as the text may be spread over several chunks.
    while (text.empty() || !shown.contains(text)) {
        const auto data = co_await telnet.receive();
        if (!data || data->empty()) {
            // Only an orderly close while no text is awaited passes. An error, or an end before
            // the text has come, fails the test.
            EXPECT_TRUE(data && text.empty())
                << error_of(data) << ", waiting for " << text << " in " << shown;
            break;
        }
        shown += chars_of(*data);
    }
    co_return shown;
}

// The text is taken by value, so that the coroutine owns it while it is suspended.
Task<> type(TelnetStream& telnet, std::string text) {
    EXPECT_TRUE(co_await telnet.send_input(to_bytes(text)));
}

Task<TelnetStream> open_shell(std::uint16_t port) {
    auto telnet = start_telnet_stream((co_await connect_telnet(LOOPBACK, port)).value(), "vt220", SIZE);
    // Waits for the prompt, so that the tests type only when the shell is ready.
    co_await receive_until(telnet, "$ ");
    co_return telnet;
}

TEST(Telnetd, LearnsTheTerminalAndItsSizesAndClosesInOrder) {
    const testing::TelnetServer server;
    run_async([&]() -> Task<> {
        auto telnet = co_await open_shell(server.port());
        co_await type(telnet, "echo $TERM $(stty size)\r");
        // stty prints rows before columns, so 120 by 40 reads "40 120".
        co_await receive_until(telnet, "vt220 40 120\r\n");

        // 255 is 0x00FF and 511 is 0x01FF, so both numbers hold a byte that must be doubled on the
        // wire. The printf below sends such a byte the other way.
        EXPECT_TRUE(telnet.resize({255, 511}));
        co_await type(telnet, "stty size; printf 'a\\377b\\rc\\n'\r");
        co_await receive_until(telnet, "511 255\r\na\377b\rc\r\n");

        co_await type(telnet, "exit\r");
        co_await receive_until(telnet);
    });
}

TEST(Telnetd, TakesALargePasteWhileItEchoes) {
    const testing::TelnetServer server;
    const std::string line = std::string(70, 'x') + "日本語\xff";
    run_async([&]() -> Task<> {
        auto telnet = co_await open_shell(server.port());
        co_await type(telnet, "echo go-$?; cat >pasted; echo end-$?\r");
        // The echoed command line shows "go-$?", so "go-0" can only come from the command's
        // output, when cat is about to start.
        co_await receive_until(telnet, "go-0");
        // Each line is 81 bytes with its CR, 162,000 in all, so the paste takes several chunks.
        // The final control character ends cat's input.
        co_await type(telnet, repeat(line + "\r", 2000) + "\x04");
        co_await receive_until(telnet, "end-0");
    });
    EXPECT_TRUE(testing::read_file(server.home() / "pasted") == repeat(line + "\n", 2000));
}

TEST(Telnetd, AnInterruptLeavesNoStrayByteAndLosesNone) {
    const testing::TelnetServer server;
    run_async([&]() -> Task<> {
        auto telnet = co_await open_shell(server.port());
        co_await type(telnet, "sh -c 'echo go-$?; exec sleep 999'\r");
        co_await receive_until(telnet, "go-0\r\n");
        co_await type(telnet, "\x03");
        const std::string shown = co_await receive_until(telnet, "$ ");
        // The line end of "go-0" has already been read, so a stray byte sent with the interrupt
        // would show up before its echo.
        EXPECT_TRUE(shown.starts_with("^C")) << ::testing::PrintToString(shown);
    });
}

TEST(Telnetd, ARefusedConnectionNamesItsTarget) {
    testing::TelnetServer server;
    server.kill();
    run_async([&]() -> Task<> {
        const std::string error = error_of(co_await connect_telnet(LOOPBACK, server.port()));
        // Only the start is compared, because the rest is the cause's own description.
        EXPECT_TRUE(error.starts_with(fmt::format("cannot connect to 127.0.0.1:{}: ", server.port())))
            << error;
    });
}

/// A client whose server is the test, with room for few bytes between them.
struct Scripted {
    explicit Scripted(std::chrono::milliseconds write_stall_limit = WRITE_STALL_LIMIT) {
        auto [near, far] = stream_pair(512);
        telnet = start_telnet_stream(std::move(near), "vt", SIZE, write_stall_limit);
        server = std::move(far);
    }

    Task<> server_writes(std::string text) const { EXPECT_TRUE(co_await server->write_all(bytes_of(text))); }

    // Ends when a read gives 0 bytes, which takes the client to shut down its writing side. The
    // tests therefore drop the handle first.
    Task<std::string> server_reads_all(Duration pause = {}) const {
        std::string all;
        Bytes buffer(512);
        while (const std::size_t count = (co_await server->read_some(buffer)).value()) {
            all += chars_of(buffer).substr(0, count);
            co_await sleep_for(pause);
        }
        co_return all;
    }

    std::optional<TelnetStream> telnet;
    std::unique_ptr<ByteStream> server;
};

TEST(TelnetStream, InputAndBreakKeepTheirOrderAndOutliveTheHandle) {
    run_async([]() -> Task<> {
        Scripted link;
        co_await type(*link.telnet, "a\r");
        EXPECT_TRUE(co_await link.telnet->send_break());
        co_await type(*link.telnet, "");
        // Nothing is sent for this, as the server has not asked for sizes. The expected bytes
        // below hold no report.
        EXPECT_TRUE(link.telnet->resize({1, 1}));
        co_await type(*link.telnet, "z");
        // The input is still queued here, and the writer must send it all before it closes.
        link.telnet.reset();
        EXPECT_EQ(co_await link.server_reads_all(), "a\r\n\xff\xf3z");
    });
}

TEST(TelnetStream, AFullInputQueueMakesTheSenderWaitButNotTheReplies) {
    run_async([]() -> Task<> {
        Scripted link;
        const std::string paste(40'000, 'x');
        for (int count = 0; count < 64; ++count) co_await type(*link.telnet, paste);
        // The server reads nothing, so the writer is stuck in the first chunk and the first paste
        // keeps its place. All 64 places are taken, and the 65th input has to wait. Its text must
        // not turn up in what is sent.
        EXPECT_FALSE(co_await with_time_limit(10ms, link.telnet->send_input(to_bytes("cancelled"))));

        // 1000 replies fit into the queue of 1024, and the data behind the requests still arrives
        // while the writer is stuck.
        co_await join_all(link.server_writes(repeat(DO_ECHO, 1000) + "hello"),
                          receive_until(*link.telnet, "hello"));
        link.telnet.reset();
        std::string sent = co_await link.server_reads_all();
        const std::string replies = repeat(WONT_ECHO, 1000);
        const std::size_t position = sent.find(replies);
        // The replies go out together after the first chunk of 16,384 bytes, which is well inside
        // the first paste of 40,000.
        EXPECT_LT(position, paste.size());
        // The min keeps erase from throwing when the replies were not found, so the test fails by
        // its expectations.
        EXPECT_TRUE(sent.erase(std::min(position, sent.size()), replies.size()) == repeat(paste, 64));
    });
}

TEST(TelnetStream, AFloodOfRequestsWhoseRepliesAreNotReadEndsTheConnection) {
    run_async([]() -> Task<> {
        Scripted link;
        // Runs beside the test, since the pipe holds far less than these 300,000 bytes. The
        // requests yield no data, so a single receive reads on until the reply queue is full.
        const auto flood = spawn(link.server_writes(repeat(DO_ECHO, 100'000)));
        EXPECT_EQ(error_of(co_await link.telnet->receive()),
                  "the server sent too many negotiation requests; disconnected");
    });
}

TEST(TelnetStream, AStalledWriteEndsEveryWait) {
    run_async([]() -> Task<> {
        Scripted link(50ms);
        // Asks for window sizes, so that the resize at the end has a report to send and notices
        // the failure.
        co_await link.server_writes("\xff\xfd\x1f.");
        co_await receive_until(*link.telnet, ".");
        const auto paste_forever = [&]() -> Task<TelnetResult<void>> {
            for (;;) BRISVANE_CO_TRY(co_await link.telnet->send_input(Bytes(1000, 'x')));
        };
        // The sender fills the pipe and then the queue, and waits for room. After 50 ms without
        // progress the writer gives up, which must wake both tasks; only the receiver learns the
        // cause.
        const auto [received, sent] = co_await join_all(link.telnet->receive(), paste_forever());
        EXPECT_EQ(error_of(received), "connection lost: the server has read nothing for 0.05 seconds");
        EXPECT_EQ(error_of(sent), "connection lost: the connection is closed");
        EXPECT_EQ(error_of(link.telnet->resize(SIZE)), "connection lost: the connection is closed");
    });
}

TEST(TelnetStream, ASlowServerIsNotAStalledOne) {
    run_async([]() -> Task<> {
        Scripted link(2s);
        co_await type(*link.telnet, std::string(16'000, 'x'));
        link.telnet.reset();
        // At most 512 bytes are read every 80 ms, so 16,000 bytes take at least 32 reads and about
        // 2.5 seconds. That is over the limit of 2 seconds, but no single write waits that long.
        EXPECT_EQ((co_await link.server_reads_all(80ms)).size(), 16'000);
    });
}

}  // namespace
}  // namespace brisvane::telnet
