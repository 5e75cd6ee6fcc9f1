/*
 * Runs an SSH server that follows a script, on a runtime of its own. The constructor makes the
 * keys, starts the runtime and blocks until the listener has its port, so the port and the
 * known_hosts line are ready when it returns. Each accepted client gets a `serve` task that goes
 * through key exchange, login and then the scripted session or the built-in shell. These tasks
 * share the `State`, whose log is guarded because the test reads it from another thread.
 */
#include "brisvane/ssh/testing/scripted_server.hpp"

#include <fmt/format.h>

#include "brisvane/base/async/runtime.hpp"
#include "brisvane/base/async/tcp.hpp"
#include "brisvane/base/text.hpp"
#include "brisvane/ssh/testing/scripted_peer.hpp"
#include "host_key.hpp"

namespace brisvane::ssh {

// `runtime` has to stay the last member: it is then destroyed first, while the script, keys and
// log that its tasks refer to still exist.
struct ScriptedServer::State {
    ServerScript script;
    std::vector<HostKey> keys;
    std::uint16_t port = 0;
    Guarded<std::string> log;
    std::unique_ptr<Runtime> runtime;
};

namespace {

using Silence = ServerScript::Silence;

/// Nothing when the client goes on to another request, which is then in `request`.
Task<std::optional<bool>> ask_rounds(ScriptedPeer& peer, const ServerScript& script, Bytes& request) {
    // A wrong answer does not stop the rounds; it only makes the final result false, so the client
    // sees every round before it is refused.
    bool right = true;
    for (const ServerScript::Round& round : script.rounds) {
        SecretBytes questions = fields(round.name, round.instruction, "", round.questions.size());
        // Built in the form of the client's reply, so that one comparison checks the number of
        // answers and their texts. For a single answer "blue" it holds the count 1, the length 4
        // and the text, 12 bytes in all.
        SecretBytes expected = fields(round.questions.size());
        for (const ServerScript::Question& question : round.questions) {
            ByteWriter(questions).bytes(fields(question.text, question.echo));
            ByteWriter(expected).string(question.right_answer);
        }
        peer.send(MessageType::AuthContinue, questions);
        const Message reply = co_await peer.receive();
        if (reply.type == MessageType::AuthRequest) {
            request = to_bytes(reply.body);
            co_return std::nullopt;
        }
        right = right && std::ranges::equal(reply.body, expected);
    }
    co_return right;
}

Task<> log_in(ScriptedPeer& peer, const ServerScript& script) {
    std::vector<std::string> methods;
    if (!script.rounds.empty()) methods.emplace_back("keyboard-interactive");
    if (script.password) methods.emplace_back("password");

    // The acceptance has to name the service that was asked for, so the body is sent back as it
    // came.
    peer.send(MessageType::ServiceAccept, co_await peer.expect(MessageType::ServiceRequest));
    Bytes request = co_await peer.expect(MessageType::AuthRequest);
    if (!script.banner.empty()) peer.send(MessageType::AuthBanner, fields(script.banner, ""));
    for (;;) {
        ByteReader reader(request);
        // A view into `request`, which `ask_rounds` may replace; it is used up in the log line
        // before that can happen.
        const std::string_view user = reader.string();
        reader.string();
        const std::string method(reader.string());
        peer.note(fmt::format("auth {} {}", user, method));

        // Decides for methods that the next two lines do not handle, such as "none": let in if the
        // script asks for nothing, refused otherwise.
        std::optional<bool> accepted = methods.empty();
        // The byte is 0 for a plain login and not for a change of password, which is refused.
        if (method == "password") accepted = reader.u8() == 0 && reader.string() == script.password;
        if (method == "keyboard-interactive") accepted = co_await ask_rounds(peer, script, request);
        // The client has dropped its attempt, which therefore gets no answer; `request` already
        // holds the next one.
        if (!accepted) continue;
        if (*accepted) co_return peer.send(MessageType::AuthSuccess);
        // With rounds and a password the list reads "keyboard-interactive,password". The `false`
        // says that no method has partly succeeded.
        peer.send(MessageType::AuthFailure, fields(fmt::to_string(fmt::join(methods, ",")), false));
        request = co_await peer.expect(MessageType::AuthRequest);
    }
}

// Expects the reader just after the channel number. The request is logged before it is answered,
// even if it is then refused or ignored.
void answer_channel_request(ScriptedPeer& peer, const ServerScript& script, ByteReader& reader) {
    const std::string_view name = reader.string();
    const bool wants_reply = reader.u8() != 0;
    std::string line(name);
    if (name == "pty-req") line += fmt::format(" {}", reader.string());
    if (name == "pty-req" || name == "window-change") {
        // Read in a statement of its own, because C++ does not fix the order in which arguments
        // are evaluated, and 80x24 could come out as 24x80.
        const std::uint32_t columns = reader.u32();
        line += fmt::format(" {}x{}", columns, reader.u32());
    }
    peer.note(line);

    if (name == "shell") {
        peer.send_output(script.early_output);
        // A count of 2 sends six messages, the three kinds in turn.
        for (unsigned sent = 0; sent < script.early_noise; ++sent) {
            peer.send_to_channel(MessageType::ChannelData, fields(""));
            peer.send_to_channel(MessageType::ChannelEof);
            peer.send_to_channel(MessageType::ChannelRequest, fields("exit-status", false, 9U));
        }
    }
    if (!wants_reply || name == script.unanswered_request) return;
    // Other requests that want a reply, such as "env", are refused whatever the script says.
    const bool granted = name != script.refused_request && (name == "pty-req" || name == "shell");
    peer.send_to_channel(granted ? MessageType::ChannelSuccess : MessageType::ChannelFailure);
    if (granted && name == "shell") peer.send_output("$ ");
}

/// Finishes only if the line is no command.
Task<> obey(ScriptedPeer& peer, std::string line) {
    // "exit 3" gives the command "exit" and the argument "3". Without a space the whole line is
    // the command.
    const std::string command = line.substr(0, line.find(' '));
    const std::string argument(trim(line.substr(command.size())));
    const bool ends_shell = command == "exit" || command == "signal";
    if (!ends_shell && command != "drop" && command != "goodbye" && command != "freeze")
        co_return peer.send_output("\r\n$ ");

    peer.send_output("\r\nbye\r\n");
    if (command == "exit") {
        peer.send_to_channel(
            MessageType::ChannelRequest,
            fields("exit-status", false, parse_integer<std::uint32_t>(argument).value_or(0)));
    }
    if (command == "signal")
        peer.send_to_channel(MessageType::ChannelRequest,
                             fields("exit-signal", false, argument, false, "", ""));
    if (ends_shell) {
        peer.send_to_channel(MessageType::ChannelEof);
        peer.send_to_channel(MessageType::ChannelClose);
    }
    if (command == "goodbye") peer.send(MessageType::Disconnect, fields(11, argument, ""));
    if (command != "freeze") co_await peer.cut();
    // The callers wait for this task, so the shell reads no further message. After "freeze" this
    // leaves an open connection that stays silent.
    co_await never();
}

// `line` outlives the call and collects a line that arrives in pieces. From "ab\rcd" it obeys "ab"
// and keeps "cd" for the next call. `input` is taken by value because `rest` points into it across
// suspensions.
Task<> echo(ScriptedPeer& peer, std::string input, std::string& line) {
    // Gives back as much window as the input used, so that the client can go on typing for any
    // length of time.
    peer.send_to_channel(MessageType::ChannelWindowAdjust, fields(input.size()));
    for (std::string_view rest = input;;) {
        const std::size_t end = rest.find_first_of("\r\n");
        peer.send_output(rest.substr(0, end));
        line += rest.substr(0, end);
        if (end == std::string_view::npos) co_return;
        co_await obey(peer, std::exchange(line, {}));
        // Drops one line end only: "\r\n" counts as two, the second ending an empty line that
        // brings another prompt.
        rest.remove_prefix(end + 1);
    }
}

Task<> run_shell(ScriptedPeer& peer, const ServerScript& script) {
    std::string line;
    for (;;) {
        const Message message = co_await peer.receive();
        ByteReader reader(message.body);
        // Skips the channel number, with which channel requests and data begin. `accept_channel`
        // gets the whole body instead and reads it afresh.
        reader.u32();
        switch (message.type) {
            case MessageType::GlobalRequest: peer.send(MessageType::RequestFailure); break;
            case MessageType::ChannelOpen: peer.accept_channel(message.body); break;
            case MessageType::ChannelRequest: answer_channel_request(peer, script, reader); break;
            case MessageType::ChannelData: co_await echo(peer, std::string(reader.string()), line); break;
            case MessageType::ChannelEof: peer.note("eof"); break;
            default: break;
        }
    }
}

Task<> serve(ScriptedServer::State& state, TcpStream socket) {
    const ServerScript& script = state.script;
    // Before any transport exists, so the client does not even get the server's version line.
    if (script.silence == Silence::FromTheStart) co_await never();

    ssh_session session = Transport::new_session();
    for (const HostKey& key : state.keys) brisvane_serve_with_key(session, key.get());
    set_algorithms(session, SSH_OPTIONS_KEY_EXCHANGE, script.key_exchanges);
    set_algorithms(session, SSH_OPTIONS_CIPHERS_C_S, script.ciphers);
    set_algorithms(session, SSH_OPTIONS_CIPHERS_S_C, script.ciphers);
    // Keys and algorithms are set before this, so that the first key exchange already follows the
    // script.
    ScriptedPeer peer(std::make_unique<TcpStream>(std::move(socket)), session, state.log);

    co_await peer.expect(MessageType::NewKeys);
    if (script.silence == Silence::AfterHandshake) co_await never();
    co_await log_in(peer, script);
    if (script.silence != Silence::AfterLogin)
        co_await (script.session ? script.session(peer) : run_shell(peer, script));
    // Returning would destroy `peer`, and the connection with it.
    co_await never();
}

Task<> accept_clients(ScriptedServer::State& state, TcpListener listener) {
    TaskGroup clients;
    for (;;) {
        // A failed accept is passed over, and the loop waits for the next client.
        if (auto socket = co_await listener.accept()) clients.spawn(serve(state, std::move(*socket)));
    }
}

Task<> start_listening(ScriptedServer::State& state) {
    // Port 0 lets the system choose a free port, so servers of parallel tests do not collide.
    auto listener = TcpListener::listen({IpAddress::loopback_v4(), 0});
    if (!listener) fatal(describe(listener.error()));
    state.port = listener->local_address().port;
    // Detached, so that this task can finish and release the constructor while clients are still
    // being accepted.
    spawn(accept_clients(state, std::move(*listener))).detach();
    co_return;
}

}  // namespace

ScriptedServer::ScriptedServer(ServerScript script) : state_(std::make_unique<State>()) {
    state_->script = std::move(script);
    // The Ed25519 key has to come first, as `known_hosts` exports the front one.
    state_->keys = {generate_host_key(SSH_KEYTYPE_ED25519), generate_host_key(SSH_KEYTYPE_ECDSA_P256)};
    state_->runtime = Runtime::start().value();
    state_->runtime->block_on(start_listening(*state_));
}

ScriptedServer::~ScriptedServer() = default;

std::uint16_t ScriptedServer::port() const {
    return state_->port;
}

std::string ScriptedServer::known_hosts() const {
    char* encoded = nullptr;
    if (ssh_pki_export_pubkey_base64(state_->keys.front().get(), &encoded) != SSH_OK)
        fatal("cannot encode the host key");
    std::string line = fmt::format("[127.0.0.1]:{} ssh-ed25519 {}\n", port(), encoded);
    // libssh allocated the text, so it is freed here, after the line has taken its copy.
    ssh_string_free_char(encoded);
    return line;
}

std::string ScriptedServer::log() const {
    return state_->log.copy();
}

}  // namespace brisvane::ssh
