// Whatever a server sends, the outcome does not depend on how it is split, every reply is one whole
// command, and the user's input can never turn into a command.

#include "brisvane/base/result.hpp"
#include "state.hpp"

namespace brisvane::telnet {
namespace {

constexpr WindowSize SIZE{255, 0xFFF0};

void check(bool holds, std::string_view what) {
    if (!holds) fatal(what);
}

/// How many data bytes and how many commands the other side finds in `wire`.
std::pair<std::size_t, std::size_t> count_events(ByteView wire) {
    Parser parser;
    std::size_t data = 0;
    std::size_t commands = 0;
    while (!wire.empty()) {
        const Parser::Event event = parser.next(wire);
        if (const auto* run = std::get_if<Parser::Data>(&event)) {
            data += run->bytes.size();
        } else if (!std::holds_alternative<std::monostate>(event)) {
            ++commands;
        }
    }
    return {data, commands};
}

void fuzz(ByteView input) {
    TelnetState at_once("vt", SIZE);
    const Received whole = at_once.receive(input);

    TelnetState bytewise("vt", SIZE);
    Received pieces;
    for (const std::uint8_t& byte : input) {
        const Received piece = bytewise.receive({&byte, 1});
        append(pieces.data, piece.data);
        pieces.replies.insert(pieces.replies.end(), piece.replies.begin(), piece.replies.end());
    }
    check(whole.data == pieces.data && whole.replies == pieces.replies, "splitting changes the outcome");

    for (const Bytes& reply : whole.replies) {
        const auto [data, commands] = count_events(reply);
        check(data == 0 && commands == 1, "a reply is not one command");
    }
    const auto [data, commands] = count_events(at_once.encode_input(input));
    check(data >= input.size() && commands == 0, "input turns into a command");
}

}  // namespace
}  // namespace brisvane::telnet

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    brisvane::telnet::fuzz({data, size});
    return 0;
}
