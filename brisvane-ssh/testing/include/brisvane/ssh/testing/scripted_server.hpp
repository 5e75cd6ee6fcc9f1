#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "brisvane/base/async/task.hpp"

namespace brisvane::ssh {

class ScriptedPeer;

struct ServerScript {
    struct Question {
        std::string text;
        std::string right_answer;
        bool echo = false;
    };
    struct Round {
        std::string name;
        std::string instruction;
        std::vector<Question> questions;
    };
    /// From when on the server keeps the connection open and says nothing.
    enum class Silence : std::uint8_t { Never, FromTheStart, AfterHandshake, AfterLogin };

    /// Lists of algorithms with commas; empty for libssh's own.
    std::string key_exchanges = {};
    std::string ciphers = {};

    std::string banner = {};
    /// With neither a password nor rounds of keyboard-interactive questions, anyone is let in.
    std::optional<std::string> password = {};
    std::vector<Round> rounds = {};
    Silence silence = Silence::Never;

    /// A channel request such as "pty-req" or "shell" that is refused, and one that is never answered.
    std::string refused_request = {};
    std::string unanswered_request = {};
    /// Output that comes before the answer to "shell".
    std::string early_output = {};
    /// How many times each of an empty output, an end of output and an exit status 9 come before that answer.
    unsigned early_noise = 0;

    /// Runs after the login, in place of the shell. The connection stays open when it has finished.
    std::function<Task<>(ScriptedPeer&)> session = {};
};

/// An SSH server on the loopback address and on a thread of its own, for what a real one will not do.
///
/// Its shell prints "$ " and echoes its input. It acts on these lines, each time in one burst that begins
/// with "bye": "exit STATUS" and "signal NAME" end the shell properly and then cut the connection; "drop"
/// only cuts it; "goodbye TEXT" sends a disconnect message; after "freeze" nothing is answered any more.
class ScriptedServer {
public:
    explicit ScriptedServer(ServerScript script = {});
    ~ScriptedServer();

    [[nodiscard]] std::uint16_t port() const;
    /// The known_hosts line for its Ed25519 key, with a line feed.
    [[nodiscard]] std::string known_hosts() const;
    /// What clients have asked for, a line each: "auth USER METHOD", "pty-req TERM COLUMNSxROWS", "shell",
    /// "window-change COLUMNSxROWS", "eof", and "end: " with the reason.
    [[nodiscard]] std::string log() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace brisvane::ssh
