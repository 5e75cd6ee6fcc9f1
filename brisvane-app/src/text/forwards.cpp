/*
 * Fills the port-forward texts that need run-time values, giving localized an English and a
 * Japanese format for the same arguments.
 */
#include "text/forwards.hpp"

namespace brisvane::app::text {

std::string forward_label(std::uint64_t number, std::string_view definition) {
    return localized("Forward {}: {}", "ポート転送 {}: {}", number, definition);
}

// Only a server-side address gets a second line; a local one comes back unchanged.
std::string listen_address_text(std::string_view address, bool on_server) {
    return on_server ? localized("{}\n(on the server)", "{}\n（サーバー側）", address) : std::string(address);
}

// With 2 open and 5 in total, the English reads "2 open," above "5 in all".
std::string forward_connections_label(std::uint64_t open, std::uint64_t total) {
    return localized("{} open,\n{} in all", "接続中 {}、\n累計 {}", open, total);
}

std::string forward_not_started_text(std::string_view forward, std::string_view error) {
    return localized("{} did not start: {}", "{} を開始できませんでした: {}", forward, error);
}

std::string open_forward_text(std::string_view forward) {
    return localized(
        "{} listens on a non-loopback address: other machines can connect through it.",
        "{} はループバック以外のアドレスで待ち受けます。ほかのマシンからこの転送を通して接続できます。",
        forward);
}

}  // namespace brisvane::app::text
