/*
 * Plays a client that sends the input to a SOCKS handshake, handing over as many bytes as it asks
 * for until it yields an outcome, whose host or error text must be non-empty printable ASCII.
 */
#include "forward/socks.hpp"

#include <algorithm>

#include "brisvane/base/wire.hpp"

using namespace brisvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ByteReader client({data, size});
    for (ssh::SocksHandshake handshake;;) {
        const ByteView field = client.bytes(handshake.wanted());
        if (!client.ok()) return 0;
        const auto outcome = handshake.take(field).outcome;
        if (!outcome) continue;
        const std::string text = *outcome ? (*outcome)->host : describe(outcome->error());
        if (text.empty() || !std::ranges::all_of(text, [](char c) { return c >= ' ' && c <= '~'; })) {
            fatal("a client's bytes came through unchecked");
        }
        return 0;
    }
}
