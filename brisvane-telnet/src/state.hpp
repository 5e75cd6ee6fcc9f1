#pragma once

#include <bitset>
#include <optional>
#include <string_view>
#include <vector>

#include "brisvane/telnet/window_size.hpp"
#include "parser.hpp"

namespace brisvane::telnet {

/// What a chunk from the server comes to.
struct Received {
    /// For the terminal.
    Bytes data;
    /// For the server, each a whole command.
    std::vector<Bytes> replies;
};

/// The client's side of the protocol, without I/O. It only ever answers, and never confirms what already
/// holds, so a negotiation cannot loop.
class TelnetState {
public:
    static constexpr std::size_t MAX_TERMINAL_TYPE = 40;

    /// Only the printable ASCII characters of the terminal type are kept, and no space.
    TelnetState(std::string_view terminal_type, WindowSize size);

    Received receive(ByteView chunk);

    /// The user's input as it goes to the server. A CR LF may be split between two calls.
    Bytes encode_input(ByteView input);

    /// Stores the size, and gives its report if the server has asked for reports.
    std::optional<Bytes> resize(WindowSize size);

private:
    using Options = std::bitset<256>;

    void take_data(ByteView bytes, Bytes& data);
    void negotiate(Parser::Negotiation request, std::vector<Bytes>& replies);
    void subnegotiate(Parser::Subnegotiation request, std::vector<Bytes>& replies) const;

    Parser parser_;
    Bytes terminal_type_;
    WindowSize size_;
    Options local_enabled_;
    Options remote_enabled_;
    bool last_received_cr_ = false;
    bool last_sent_cr_ = false;
};

}  // namespace brisvane::telnet
