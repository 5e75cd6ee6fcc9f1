// Writes the seeds of the `login` and `multiplexer` fuzzers: what real servers say after the key exchange,
// in the fuzzers' own input format, with what the client did meanwhile. It runs in the test rig:
//
//     tests/rig/launch build/linux/bin/brisvane-record-ssh-seeds fuzz/corpus

#include <atomic>
#include <thread>

#include <fmt/core.h>

#include "brisvane/base/async/tcp.hpp"
#include "brisvane/base/wire.hpp"
#include "brisvane/ssh/channel.hpp"
#include "brisvane/ssh/remote_listener.hpp"
#include "brisvane/ssh/sftp/open.hpp"
#include "brisvane/ssh/sftp/transfer.hpp"
#include "brisvane/ssh/shell.hpp"
#include "brisvane/ssh/testing/test_client.hpp"
#include "brisvane/testing/async.hpp"
#include "brisvane/testing/files.hpp"
#include "connection/message.hpp"
#include "user_actions.hpp"

namespace brisvane::ssh {
namespace {

using testing::SshServer;
using testing::SshServerOptions;
using testing::SshSoftware;

// Sorts the messages into two seeds by phase. Messages of the first key exchange are dropped, and
// the NewKeys that ends it is not written either. AuthSuccess still goes into the login seed, and
// what follows goes into the session. The phase never moves back, so a later key exchange is
// recorded like any other messages.
struct Recording {
    enum class Phase : std::uint8_t { KeyExchange, Login, Session };
    Phase phase = Phase::KeyExchange;
    Bytes login;
    Bytes session;

    void message(std::uint8_t type, ByteView body) {
        if (phase == Phase::KeyExchange) {
            if (type == std::to_underlying(MessageType::NewKeys)) phase = Phase::Login;
            return;
        }
        Bytes& seed = phase == Phase::Login ? login : session;
        // The first byte of an entry tells its kind: 0 for a message in both seeds, 1 or 3 for an
        // answer in the login seed, and low bits of 01 for an action in the session seed.
        ByteWriter(seed).u8(0).u8(type).blob(body);
        if (type == std::to_underlying(MessageType::AuthSuccess)) phase = Phase::Session;
    }

    // Writes to the session seed whatever the phase. Callers note an action before they carry it
    // out, so that it stands ahead of the messages it brings from the server.
    void act(UserAction action, ByteView arguments = {}) {
        // The action sits above the two low bits: an action of value 2 becomes 2 * 4 + 1 = 9.
        // Values from 64 up would not fit in the byte.
        ByteWriter(session)
            .u8(static_cast<std::uint8_t>(std::to_underlying(action) << 2 | 1))
            .bytes(arguments);
    }

    // No text is the single byte 3. Otherwise come 1, a length and the text: "ada" gives 1, 3,
    // 'a', 'd', 'a'. The length has one byte, so the text may hold at most 255.
    void answer(std::optional<std::string_view> text) {
        if (!text) return login.push_back(3);
        ByteWriter(login).u8(1).u8(static_cast<std::uint8_t>(text->size())).bytes(bytes_of(*text));
    }
};

// The seed of the record() call in progress, null outside one. The linker's hook is a plain
// function without a context argument and finds the seed through this.
Recording* recording = nullptr;
/// The scripted server runs in this program too, on a thread of its own.
std::atomic<std::thread::id> client_thread;

/// Answers with the password, or each question with `answer`, and notes it in the seed.
class RecordingPrompter final : public Prompter {
public:
    explicit RecordingPrompter(std::string answer) : answer_(std::move(answer)) {}

    Task<bool> confirm_unknown_host_key(PresentedHostKey /*key*/) override { co_return false; }
    Task<> warn_host_key_not_saved(PresentedHostKey /*key*/, KnownHostsError /*error*/) override {
        co_return;
    }
    Task<> show_banner(std::string /*text*/) override { co_return; }
    // Gives no passphrase, and notes that as an answer of its own kind.
    Task<std::optional<Secret>> ask_passphrase(Path /*key_file*/, unsigned /*attempt*/) override {
        recording->answer(std::nullopt);
        co_return std::nullopt;
    }
    Task<std::optional<Secret>> ask_password(std::string /*user*/, std::string /*host*/,
                                             unsigned /*attempt*/) override {
        recording->answer(answer_);
        co_return Secret(answer_);
    }
    Task<std::optional<std::vector<Secret>>> ask_keyboard_interactive(
        InteractiveQuestions questions) override {
        // One entry stands for the whole round, while the reply repeats the answer for each
        // prompt: two prompts give one entry and two secrets.
        recording->answer(answer_);
        std::vector<Secret> answers;
        for (std::size_t i = 0; i < questions.prompts.size(); ++i) answers.emplace_back(answer_);
        co_return answers;
    }

private:
    std::string answer_;
};

// The argument that picks a channel, shell or listener in an action. The scenarios use one at a
// time, so it stays 0.
Bytes index_byte(std::uint8_t index = 0) {
    return {index};
}

Task<> read_until_over(SshChannel& channel) {
    Bytes buffer(64U << 10);
    // Noted once, however many reads the loop below makes. The loop ends on an error or on a count
    // of 0.
    recording->act(UserAction::Read, index_byte());
    for (;;) {
        const auto count = co_await channel.read_some(buffer);
        if (!count || *count == 0) break;
    }
}

Task<> run_shell(SshConnection connection, std::string_view input) {
    recording->act(UserAction::OpenShell);
    ShellChannel shell = (co_await open_shell_channel(connection, "xterm-256color", 80, 24)).value();
    recording->act(UserAction::UseShell, Bytes{0, 3});
    shell.send(bytes_of(input));
    // Output is dropped, and the first event of another kind ends the loop. The input must
    // therefore make the shell end by itself, as "exit 3" and "kill -HUP $$" do; otherwise this
    // would go on waiting.
    for (;;) {
        const ShellEvent event = co_await shell.next_event();
        if (!std::holds_alternative<ShellOutput>(event)) break;
    }
    recording->act(UserAction::DropShell, index_byte());
}

Task<> copy_by_sftp(SshConnection connection, const testing::TempDir& local) {
    // 20000 bytes are more than the 16K (16384) of the RekeyLimit set in main, in the upload and
    // again in the download. Only the opening of the subsystem is noted as an action, not the
    // single reads and writes of the transfers.
    testing::write_file(local / "upload", std::string(20000, 's'));
    recording->act(UserAction::OpenSubsystem);
    const SftpHandle sftp = (co_await open_sftp_session(connection)).value();
    const TransferOptions replace{.replace = {ReplaceMode::ReplaceAll}};
    (co_await upload_tree(sftp, local / "upload", "copy", replace, Watch<TransferStatus>(), {})).value();
    (co_await download_tree(sftp, "copy", local / "download", replace, Watch<TransferStatus>(), {})).value();
}

/// Reads what comes first on the user's first channel, and writes `answer`.
Task<> read_and_answer(SshChannel& channel, std::string_view answer) {
    Bytes buffer(256);
    recording->act(UserAction::Read, index_byte());
    // The outcome does not matter here: after an error or an empty read the answer is still tried,
    // and a broken channel shows in the write.
    std::ignore = co_await channel.read_some(buffer);
    Bytes arguments = index_byte();
    // The action carries the channel and the length of the answer, not its text: "hello\r\n" is
    // noted as 0 and then 7 in four bytes.
    ByteWriter(arguments).u32(static_cast<std::uint32_t>(answer.size()));
    recording->act(UserAction::Write, arguments);
    (co_await channel.write_all(bytes_of(answer))).value();
}

// `port` is that of the SSH server itself, so the forward leads back to it. The server greets
// first, then gets "hello\r\n", which is no SSH identification line, and hangs up. That lets
// read_until_over come to its end.
Task<> forward_locally(SshConnection connection, std::uint16_t port) {
    recording->act(UserAction::OpenForward);
    SshChannel channel =
        (co_await open_direct_tcpip(connection, testing::LOOPBACK, port, {IpAddress::loopback_v4(), 40000}))
            .value();
    co_await read_and_answer(channel, "hello\r\n");
    co_await read_until_over(channel);
    recording->act(UserAction::DropChannel, index_byte());
}

/// Asks for a port on which nothing listens.
Task<> forward_nowhere(SshConnection connection) {
    recording->act(UserAction::OpenForward);
    const auto refused =
        co_await open_direct_tcpip(connection, testing::LOOPBACK, 1, {IpAddress::loopback_v4(), 40000});
    // The refusal is what the seed is for, so success is the failure here.
    if (refused) fatal("a forward to port 1 was opened");
}

// Plays both sides: the program connects to the forwarded port itself, and the server hands that
// connection back as a channel. "ping" goes in through the socket and "pong" is written to the
// channel.
Task<> forward_remotely(SshConnection connection) {
    Bytes port;
    ByteWriter(port).u16(0);
    recording->act(UserAction::Listen, port);
    // Port 0 leaves the choice to the server; listener.port() then tells which one it took.
    RemoteListener listener = (co_await request_tcpip_forward(connection, testing::LOOPBACK, 0)).value();
    // The connection has to come before accept(), which waits for one, as both run in this one
    // coroutine.
    TcpStream arrival = (co_await TcpStream::connect(testing::LOOPBACK, listener.port())).value();
    SshChannel channel = (co_await listener.accept()).value();
    (co_await arrival.write_all(bytes_of(std::string_view("ping")))).value();
    co_await read_and_answer(channel, "pong");
    // Both sides end their sending before the last read. Without the shutdown of `arrival` the
    // channel would get no end of input, and read_until_over would keep waiting.
    recording->act(UserAction::EndInput, index_byte());
    (co_await channel.shutdown_write()).value();
    (co_await arrival.shutdown_write()).value();
    co_await read_until_over(channel);
    recording->act(UserAction::CancelListener, index_byte());
    co_await listener.cancel_tcpip_forward();
}

enum class Scenario : std::uint8_t { Shell, KilledShell, Sftp, LocalForward, RefusedForward, RemoteForward };

// Runs one scenario over a fresh connection and writes two files of the same name, one under login
// and one under multiplexer. `answer` serves both as the password and as the reply to each
// interactive question.
template <class Server>
void record(const Path& corpus, std::string_view name, const Server& server, std::vector<AuthMethod> methods,
            Scenario scenario, std::string answer) {
    Recording seed;
    recording = &seed;
    TestClient client(server);
    client.config.auth_methods = std::move(methods);
    RecordingPrompter prompter(std::move(answer));
    testing::run_async([&]() -> Task<> {
        // Set within the coroutine, so that it names the thread that runs the client, and before
        // connecting, so that the hook misses no message.
        client_thread = std::this_thread::get_id();
        auto connection = (co_await connect_ssh(client.config, client.known_hosts, prompter)).value();
        switch (scenario) {
            case Scenario::Shell: co_await run_shell(connection, "echo brisvane\nexit 3\n"); break;
            case Scenario::KilledShell: co_await run_shell(connection, "kill -HUP $$\n"); break;
            case Scenario::RefusedForward: co_await forward_nowhere(connection); break;
            case Scenario::Sftp: co_await copy_by_sftp(connection, client.folder); break;
            case Scenario::LocalForward: co_await forward_locally(connection, client.config.port); break;
            case Scenario::RemoteForward: co_await forward_remotely(connection); break;
        }
        seed.act(UserAction::Disconnect);
        co_await connection.disconnect();
    });
    // `seed` dies with this call, so the hook must not find it afterwards.
    recording = nullptr;
    testing::write_file(corpus / "login" / name, chars_of(seed.login));
    testing::write_file(corpus / "multiplexer" / name, chars_of(seed.session));
    fmt::print(stderr, "{}: {} and {} bytes\n", name, seed.login.size(), seed.session.size());
}

}  // namespace
}  // namespace brisvane::ssh

// Called for each message taken by any transport in the program. Without the comparison of
// threads, what the scripted server receives from the client would mix into the seed. Before the
// first run client_thread matches no running thread, so nothing is recorded.
extern "C" void brisvane_seed_message(std::uint8_t type, const std::uint8_t* body, std::size_t size) {
    if (std::this_thread::get_id() == brisvane::ssh::client_thread && brisvane::ssh::recording != nullptr)
        brisvane::ssh::recording->message(type, {body, size});
}

int main(int argc, char** argv) {
    using namespace brisvane::ssh;
    using enum AuthMethod;
    if (argc != 2) {
        fmt::print(stderr, "expected one argument: the corpus folder\n");
        return 2;
    }
    const brisvane::Path corpus = argv[1];
    // The copy is long enough for the server to offer new keys on the way.
    const SshServer openssh({.settings = {"KbdInteractiveAuthentication yes", "RekeyLimit 16K"}});
    record(corpus, "openssh-shell-password", openssh, {Password}, Scenario::Shell, openssh.password());
    // With a key the password is handed over all the same; the prompter uses it only when asked.
    record(corpus, "openssh-sftp-key", openssh, {PublicKey}, Scenario::Sftp, openssh.password());
    record(corpus, "openssh-local-forward-interactive", openssh, {KeyboardInteractive, Password},
           Scenario::LocalForward, openssh.password());
    record(corpus, "openssh-remote-forward-key", openssh, {PublicKey}, Scenario::RemoteForward,
           openssh.password());
    record(corpus, "openssh-refused-forward-key", openssh, {PublicKey}, Scenario::RefusedForward,
           openssh.password());
    record(corpus, "openssh-killed-shell-key", openssh, {PublicKey}, Scenario::KilledShell,
           openssh.password());

    // The real servers of the rig ask no keyboard-interactive questions, so these come from the scripted one.
    const ScriptedServer scripted(
        {.banner = "Authorised use only.\r\n",
         .rounds = {{"Two steps", "Answer both.", {{"Name: ", "ada", true}, {"Code: ", "ada"}}},
                    {"", "", {{"Again: ", "ada"}}}}});
    // All three questions expect "ada" because the prompter has one answer for everything. Two
    // rounds thus leave two answer entries in the login seed, the first of them for two prompts.
    record(corpus, "scripted-shell-interactive", scripted, {KeyboardInteractive}, Scenario::Shell, "ada");

    const SshServer dropbear({.software = SshSoftware::Dropbear});
    record(corpus, "dropbear-shell-password", dropbear, {Password}, Scenario::Shell, dropbear.password());
    record(corpus, "dropbear-local-forward-key", dropbear, {PublicKey}, Scenario::LocalForward,
           dropbear.password());
    record(corpus, "dropbear-remote-forward-password", dropbear, {KeyboardInteractive, Password},
           Scenario::RemoteForward, dropbear.password());
}
