/*
 * Words port-forward failures in Japanese when is_japanese() holds, and otherwise returns what
 * describe() gives. Both error_text overloads hand the error's value to match with one lambda per
 * alternative, so the type of the stored value picks the sentence. An error nested inside another
 * goes through its own error_text and is put after a colon. The in_japanese helpers do not check
 * the language, so they are called only after that check.
 */
#include <utility>

#include "brisvane/base/address.hpp"
#include "brisvane/base/match.hpp"
#include "brisvane/base/text.hpp"
#include "brisvane/ssh/forward/error.hpp"
#include "text/common.hpp"
#include "text/errors.hpp"

namespace brisvane::app::text {

using namespace std::string_literals;

namespace {

// Gives only the leading word, not a sentence: MissingTarget joins it to 転送, so Local becomes
// ローカル転送.
std::string in_japanese(ssh::ForwardKind kind) {
    using enum ssh::ForwardKind;
    // Without a default label, compilers that warn about unhandled enumerators can point here when
    // a kind is added.
    switch (kind) {
        case Local: return "ローカル";
        case Remote: return "リモート";
        case Dynamic: return "ダイナミック";
    }
    // Reaching this point is undefined behaviour, so each kind that can arrive here needs a case
    // above.
    std::unreachable();
}

std::string in_japanese(const ssh::SocksError& error) {
    using E = ssh::SocksError;
    // The s suffix makes the plain literals std::string, the type fmt::format returns, so all the
    // lambdas share one result type.
    return match(
        error.value,
        [](const E::NotSocks5& e) {
            return fmt::format("SOCKS5 のクライアントではありません（バージョン {}）", e.version);
        },
        [](const E::NoAcceptableMethod&) {
            return "SOCKS クライアントが、認証なしの方式を提示していません"s;
        },
        [](const E::UnsupportedCommand& e) {
            return fmt::format("SOCKS クライアントが、CONNECT ではないコマンド {} を要求しました", e.command);
        },
        [](const E::UnsupportedAddressType& e) {
            return fmt::format("SOCKS クライアントが、未対応のアドレスの種類 {} を使いました", e.type);
        },
        [](const E::InvalidHostName&) { return "SOCKS クライアントが、空または不正なホスト名を送りました"s; },
        [](const E::ClosedDuringHandshake&) {
            return "SOCKS クライアントが、ハンドシェイクの途中で接続を閉じました"s;
        });
}

}  // namespace

std::string error_text(const ssh::ForwardStartError& error) {
    if (!is_japanese()) return describe(error);
    using E = ssh::ForwardStartError;
    // DynamicNotLoopback and ListenFailed hold an address object that needs to_string(), while the
    // address in RemoteRefused goes into the text as it is.
    return match(
        error.value,
        [](const E::InvalidBindAddress& e) {
            return fmt::format(
                "{} は待ち受けるアドレスとして使えません。localhost、* または IP アドレスにしてください",
                quote(e.text));
        },
        [](const E::DynamicNotLoopback& e) {
            return fmt::format(
                "SOCKS プロキシはループバックのアドレスでしか待ち受けません（{} は使えません）",
                e.address.to_string());
        },
        [](const E::MissingTarget& e) {
            return fmt::format("{}転送には転送先が必要です", in_japanese(e.kind));
        },
        [](const E::ListenFailed& e) {
            return fmt::format("{} で待ち受けられません: {}", e.address.to_string(), error_text(e.error));
        },
        [](const E::RemoteRefused& e) {
            return fmt::format("サーバーが {} での待ち受けを拒否しました", e.address);
        },
        [](const E::ConnectionClosed&) { return "接続が閉じています"s; });
}

std::string error_text(const ssh::ForwardConnectionError& error) {
    if (!is_japanese()) return describe(error);
    using E = ssh::ForwardConnectionError;
    // A SocksError is an alternative of this error in its own right, not a wrapper with a reason
    // field, so its sentence stands alone without a host or a prefix.
    return match(
        error.value,
        [](const E::TooManyConnections& e) {
            return fmt::format("同時に {} 個を超える接続があったため、新しい接続を閉じました", e.limit);
        },
        [](const E::AcceptFailed& e) {
            return fmt::format("接続を受け付けられませんでした: {}", error_text(e.error));
        },
        [](const E::ServerDidNotConnect& e) {
            return fmt::format("サーバーが {} に接続しませんでした: {}", format_host_port(e.host, e.port),
                               error_text(e.reason));
        },
        [](const E::ServerDidNotAnswer& e) {
            return fmt::format("{} への接続の要求に、サーバーが応答しませんでした",
                               format_host_port(e.host, e.port));
        },
        [](const ssh::SocksError& e) { return in_japanese(e); },
        [](const E::SocksHandshakeTimedOut&) {
            return "SOCKS クライアントがハンドシェイクを終えませんでした"s;
        },
        [](const E::CannotConnect& e) {
            return fmt::format("{} に接続できません: {}", format_host_port(e.host, e.port),
                               error_text(e.error));
        },
        [](const E::ConnectTimedOut& e) {
            return fmt::format("{} への接続がタイムアウトしました", format_host_port(e.host, e.port));
        },
        [](const E::LocalNotReading& e) {
            return fmt::format(
                "ローカル側がデータを読まず、{} バイトを超えるデータがたまったため、接続を閉じました",
                e.limit);
        });
}

}  // namespace brisvane::app::text
