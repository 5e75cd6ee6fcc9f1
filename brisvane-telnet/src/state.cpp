/*
 * Keeps which options are on at each end and turns chunks from the server into terminal data and
 * replies. The parser's events go to take_data, negotiate or subnegotiate, and the option bits
 * that negotiate sets then decide how data is read, how input is encoded and whether a new size is
 * reported. The carriage return flags carry over between calls, so chunks must come in order.
 */
#include "state.hpp"

#include <utility>

#include "brisvane/base/match.hpp"
#include "brisvane/base/wire.hpp"
#include "codes.hpp"

namespace brisvane::telnet {
namespace {

bool server_may_use(std::uint8_t option) {
    return option == OPTION_BINARY || option == OPTION_ECHO || option == OPTION_SUPPRESS_GO_AHEAD;
}

bool client_can_use(std::uint8_t option) {
    return option == OPTION_BINARY || option == OPTION_SUPPRESS_GO_AHEAD || option == OPTION_TERMINAL_TYPE ||
           option == OPTION_WINDOW_SIZE;
}

void append_escaped(Bytes& wire, std::uint8_t byte) {
    wire.push_back(byte);
    if (byte == IAC) wire.push_back(IAC);
}

Bytes encode_subnegotiation(std::uint8_t option, ByteView parameters) {
    Bytes wire{IAC, SB, option};
    // A 255 among the parameters is doubled, or the server would take it for the start of a
    // command: 255 columns go out as 0, 255, 255.
    for (const std::uint8_t byte : parameters) append_escaped(wire, byte);
    wire.insert(wire.end(), {IAC, SE});
    return wire;
}

Bytes encode_naws(WindowSize size) {
    Bytes parameters;
    ByteWriter(parameters).u16(size.columns).u16(size.rows);
    return encode_subnegotiation(OPTION_WINDOW_SIZE, parameters);
}

}  // namespace

TelnetState::TelnetState(std::string_view terminal_type, WindowSize size) : size_(size) {
    for (const std::uint8_t byte : bytes_of(terminal_type)) {
        if (byte > ' ' && byte <= '~' && terminal_type_.size() < MAX_TERMINAL_TYPE)
            terminal_type_.push_back(byte);
    }
}

Received TelnetState::receive(ByteView chunk) {
    Received received;
    received.data.reserve(chunk.size());
    while (!chunk.empty()) {
        // Each event is used up before the next call of the parser, since its views last no
        // longer.
        match(
            parser_.next(chunk), [](std::monostate) {},
            [&](Parser::Data run) { take_data(run.bytes, received.data); },
            [&](Parser::Negotiation request) { negotiate(request, received.replies); },
            [&](Parser::Subnegotiation request) { subnegotiate(request, received.replies); });
    }
    return received;
}

void TelnetState::take_data(ByteView bytes, Bytes& data) {
    if (remote_enabled_[OPTION_BINARY]) {
        append(data, bytes);
        last_received_cr_ = false;
        return;
    }
    // In text, a carriage return that no line feed follows comes padded with a NUL.
    for (const std::uint8_t byte : bytes) {
        // The flag covers one byte only: CR NUL NUL gives CR NUL, as the second NUL follows a NUL.
        const bool after_cr = std::exchange(last_received_cr_, byte == '\r');
        if (!after_cr || byte != 0) data.push_back(byte);
    }
}

void TelnetState::negotiate(Parser::Negotiation request, std::vector<Bytes>& replies) {
    const auto [verb, option] = request;
    const bool about_server = verb == WILL || verb == WONT;
    const bool wanted = verb == WILL || verb == DO;
    Options& enabled = about_server ? remote_enabled_ : local_enabled_;
    // A refused option stays off, so a repeated DO for it gets a WONT each time, while a repeated
    // DO for an option that is on gets no answer.
    if (enabled[option] == wanted) return;

    const bool agreed = wanted && (about_server ? server_may_use(option) : client_can_use(option));
    enabled[option] = agreed;
    const auto [yes, no] = about_server ? std::pair(DO, DONT) : std::pair(WILL, WONT);
    replies.push_back({IAC, agreed ? yes : no, option});
    // Only a DO can get here with the window size, as server_may_use refuses it. The agreement has
    // to go out before the first report.
    if (agreed && option == OPTION_WINDOW_SIZE) replies.push_back(encode_naws(size_));
}

void TelnetState::subnegotiate(Parser::Subnegotiation request, std::vector<Bytes>& replies) const {
    const auto [option, parameters] = request;
    if (option != OPTION_TERMINAL_TYPE || !local_enabled_[option]) return;
    if (parameters.size() != 1 || parameters.front() != TERMINAL_TYPE_SEND) return;
    Bytes answer{TERMINAL_TYPE_IS};
    append(answer, terminal_type_);
    replies.push_back(encode_subnegotiation(option, answer));
}

Bytes TelnetState::encode_input(ByteView input) {
    const bool is_text = !local_enabled_[OPTION_BINARY];
    Bytes wire;
    wire.reserve(input.size() + 2);
    for (const std::uint8_t byte : input) {
        // In text each CR goes out as CR LF and the user's own LF after it is skipped, so "\r" and
        // "\r\n" both become "\r\n". A lone LF passes unchanged.
        const bool after_cr = std::exchange(last_sent_cr_, is_text && byte == '\r');
        if (is_text && after_cr && byte == '\n') continue;
        append_escaped(wire, byte);
        if (last_sent_cr_) wire.push_back('\n');
    }
    return wire;
}

std::optional<Bytes> TelnetState::resize(WindowSize size) {
    // Kept even without an agreement, because negotiate sends the size stored here once the server
    // asks.
    size_ = size;
    if (!local_enabled_[OPTION_WINDOW_SIZE]) return std::nullopt;
    return encode_naws(size);
}

}  // namespace brisvane::telnet
