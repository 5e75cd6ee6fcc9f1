/*
 * Words Telnet and SSH connection failures in Japanese, and leaves other languages to each
 * library's `describe`. The helpers build on one another: agent problems go into skip reasons,
 * those into single attempts, and the attempts into the one line that an authentication failure
 * shows. `error_text` for an `SshError` also relies on the overloads for disconnect and
 * channel-open reasons, and a disconnect reason may in turn word the error it carries. Each of
 * these public overloads checks the language itself, because each can be called on its own.
 */
#include <utility>

#include "brisvane/base/address.hpp"
#include "brisvane/base/match.hpp"
#include "brisvane/base/sanitize.hpp"
#include "brisvane/ssh/error.hpp"
#include "brisvane/telnet/error.hpp"
#include "text/common.hpp"
#include "text/errors.hpp"

namespace brisvane::app::text {

using namespace std::string_literals;

namespace {

// Shared by the Telnet error and the SSH disconnect reason, so that both say the same.
constexpr std::string_view TOO_MANY_NEGOTIATIONS = "サーバーが交渉の要求を送り続けたため、切断しました";

// Translates the protocol messages that can be recognised. They are known only by their whole
// text, so the comparison must use the ssh library's own constants: a copied string would stop
// matching as soon as the wording there changed, and a message with anything added does not match
// either.
std::string protocol_text(std::string_view message) {
    if (message == ssh::WINDOW_OVERRUN_TEXT)
        return "サーバーがチャネルのウィンドウを超えるデータを送りました";
    if (message == ssh::ANSWERS_UNREAD_TEXT) return "サーバーが要求への応答を読みません";
    if (message == ssh::UNUSABLE_HOST_KEY_TEXT) return "ホスト鍵が使えません";
    // Whatever is not recognised keeps its own wording and passes through `sanitize_remote_line`
    // first.
    return sanitize_remote_line(message);
}

std::string in_japanese(ssh::AlgorithmKind kind) {
    using enum ssh::AlgorithmKind;
    switch (kind) {
        case KeyExchange: return "鍵交換";
        case HostKey: return "ホスト鍵";
        case Cipher: return "暗号";
        case Compression: return "圧縮";
        case Mac: return "MAC";
    }
    std::unreachable();
}

std::string in_japanese(ssh::AuthMethod method) {
    using enum ssh::AuthMethod;
    switch (method) {
        case Agent: return "SSH エージェント";
        case PublicKey: return "公開鍵";
        case KeyboardInteractive: return "キーボード対話";
        case Password: return "パスワード";
    }
    std::unreachable();
}

std::string in_japanese(const ssh::AgentProblem& problem) {
    using enum ssh::AgentProblem::Kind;
    switch (problem.kind) {
        case Closed: return "SSH エージェントが接続を閉じました";
        case NoAnswer: return "SSH エージェントが時間内に応答しませんでした";
        case ReplyTooLarge: return "SSH エージェントの応答が大きすぎます";
        case Malformed: return "SSH エージェントの応答が正しくありません";
        case Refused: return "SSH エージェントが要求を拒否しました";
        case Sha1Only: return "SHA-1 の署名しか作れません";
        // The only kind for which `problem.error` is read.
        case Io: return error_text(problem.error);
    }
    std::unreachable();
}

std::string in_japanese(const ssh::AuthSkipReason& reason) {
    using E = ssh::AuthSkipReason;
    return match(
        reason.value, [](const E::NotAllowedByServer&) { return "サーバーが許可していません"s; },
        [](const E::NoAgent&) { return "SSH エージェントが動いていません"s; },
        [](const E::AgentFailed& e) { return in_japanese(e.problem); },
        [](const E::UnusableKey& e) {
            // Only DSA has a text of its own. Any other cause, including one added later, reads as
            // a key that cannot sign.
            return e.why == E::UnusableKey::Why::Dsa ? "DSA の鍵には対応していません"s
                                                     : "この鍵では署名できません"s;
        },
        [](const E::AgentNoKeys&) { return "SSH エージェントに鍵がありません"s; },
        [](const E::RsaSha1Only&) { return "サーバーは RSA の鍵を SHA-1 の署名でしか受け付けません"s; },
        [](const E::AgentSignFailed& e) {
            // The agent's problem is wrapped here, whereas `AgentFailed` above shows it bare: this
            // one says that signing was what failed.
            return fmt::format("SSH エージェントが署名できませんでした: {}", in_japanese(e.problem));
        },
        [](const ssh::KeyFileError& e) { return error_text(e); },
        [](const E::TooManyRounds&) { return "やり取りの回数が上限を超えました"s; },
        [](const E::NoKeyFile& e) {
            // Nothing sought means no name to show, and the test must come before `front()` below.
            if (e.sought.empty()) return "鍵ファイルが見つかりません"s;
            if (e.sought.size() == 1) return fmt::format("鍵ファイル {} が見つかりません", e.sought.front());
            // Paths "a" and "b" give "鍵ファイル a、b のどれも見つかりません". The separator can be a literal
            // because this runs in Japanese only.
            return fmt::format("鍵ファイル {} のどれも見つかりません", fmt::join(e.sought, "、"));
        });
}

std::string in_japanese(const ssh::AuthAttempt& attempt) {
    // An attempt was rejected, cancelled or never made. The last says so first and then gives the
    // skip reason, so that it does not read as a refusal by the server.
    const std::string outcome = match(
        attempt.outcome, [](ssh::AuthAttempt::Rejected) { return "拒否されました"s; },
        [](ssh::AuthAttempt::Cancelled) { return "取り消しました"s; },
        [](const ssh::AuthSkipReason& reason) { return "試していません。" + in_japanese(reason); });
    const std::string method = in_japanese(attempt.method);
    // Public key with detail "id_a", when rejected, gives "公開鍵（id_a）: 拒否されました". Without a detail
    // the brackets go too.
    return colon_joined(attempt.detail ? name_with_detail(method, *attempt.detail) : method, outcome);
}

std::string in_japanese(const std::vector<ssh::AuthAttempt>& attempts) {
    // An empty list is a result of its own: no method could be used. Without this line the
    // caller's brackets would be empty.
    if (attempts.empty()) return "使える方式がありませんでした";
    std::vector<std::string> texts;
    texts.reserve(attempts.size());
    for (const ssh::AuthAttempt& attempt : attempts) texts.push_back(in_japanese(attempt));
    // A semicolon separates the attempts, since the text of one may itself contain "、" and "。".
    return fmt::to_string(fmt::join(texts, "; "));
}

}  // namespace

std::string error_text(const telnet::TelnetError& error) {
    // The lambdas below are Japanese only and rely on this return.
    if (!is_japanese()) return describe(error);
    using E = telnet::TelnetError;
    return match(
        error.kind,
        [](const E::Connect& e) {
            return fmt::format("{} に接続できません: {}", format_host_port(e.host, e.port),
                               error_text(e.cause));
        },
        [](const E::Timeout& e) {
            return fmt::format("{} への接続がタイムアウトしました", format_host_port(e.host, e.port));
        },
        [](const E::Lost& e) { return fmt::format("接続が切れました: {}", error_text(e.cause)); },
        [](const E::TooManyNegotiations&) { return std::string(TOO_MANY_NEGOTIATIONS); });
}

std::string error_text(const ssh::SshError& error) {
    if (!is_japanese()) return describe(error);
    using E = ssh::SshError;
    // The two rekey alternatives are wrapped in a `DisconnectReason` and worded by its overload,
    // so each of those sentences exists once. The known-hosts error likewise goes to its own
    // overload.
    return match(
        error.value,
        [](const E::ConnectFailed& e) {
            return fmt::format("{} に接続できません: {}", format_host_port(e.host, e.port),
                               error_text(e.error));
        },
        [](const E::ConnectTimedOut& e) {
            return fmt::format("{} への接続がタイムアウトしました", format_host_port(e.host, e.port));
        },
        [](const E::NoCommonAlgorithm& e) {
            // The algorithm names are inserted as they are. Only the kind is translated.
            return fmt::format(
                "サーバーと共通のアルゴリズムがありません（種類: {}。こちらの提示: {}。サーバーの提示: {}）",
                in_japanese(e.kind), fmt::join(e.ours, ","), fmt::join(e.theirs, ","));
        },
        [](const E::PostQuantumUnsupported& e) {
            return fmt::format(
                "サーバーが耐量子の鍵交換に対応していません。この接続では耐量子の鍵交換が必須です（サーバーの提示: {}）",
                fmt::join(e.theirs, ","));
        },
        [](const E::RekeyNotPostQuantum& e) { return error_text(ssh::DisconnectReason{e}); },
        [](const E::RekeyHostKeyTypeChanged& e) { return error_text(ssh::DisconnectReason{e}); },
        [](const E::HostKeyRejected& e) {
            return fmt::format("{} のホスト鍵（{} {}）を受け入れなかったため、接続しませんでした",
                               format_host_port(e.key.host, e.key.port), e.key.key_type, e.key.fingerprint);
        },
        [](const E::HostKeyChanged& e) {
            // Ends with what the user has to do, unlike the rejected and the revoked key: the old
            // key must be removed from the known hosts before a connection can succeed.
            return fmt::format(
                "{} のホスト鍵が変わっています。サーバーが提示した {} {} は、保存されている鍵と一致しません。接続するには、既知のホストから古い鍵を削除してください",
                format_host_port(e.key.host, e.key.port), e.key.key_type, e.key.fingerprint);
        },
        [](const E::HostKeyRevoked& e) {
            return fmt::format("{} のホスト鍵（{} {}）は、失効した鍵として登録されています",
                               format_host_port(e.key.host, e.key.port), e.key.key_type, e.key.fingerprint);
        },
        [](const ssh::KnownHostsError& e) { return error_text(e); },
        [](const E::AuthenticationFailed& e) {
            return fmt::format("認証に失敗しました（{}）", in_japanese(e.attempts));
        },
        [](const E::RequestRefused& e) {
            return fmt::format("サーバーが {} の要求を拒否しました", e.request);
        },
        [](const E::TooMuchDataBeforeReply& e) {
            return fmt::format("サーバーが {} の要求に応答する前に、{} バイトを超えるデータを送ってきました",
                               e.request, e.limit);
        },
        [](const E::Disconnected& e) {
            // Some reasons already say that the connection ended, and the prefix would say it
            // twice. It is added only to those for which `says_connection_ended` is false.
            return ssh::says_connection_ended(e.reason)
                       ? error_text(e.reason)
                       : fmt::format("切断されました: {}", error_text(e.reason));
        },
        [](const E::ForwardConnectFailed& e) {
            return fmt::format("サーバーが {} に接続できませんでした: {}", format_host_port(e.host, e.port),
                               error_text(e.reason));
        },
        [](const E::ForwardConnectUnanswered& e) {
            return fmt::format("{} への接続の要求に、サーバーが応答しませんでした",
                               format_host_port(e.host, e.port));
        },
        [](const E::SessionRefused& e) {
            return fmt::format("サーバーがセッションを開きませんでした: {}", error_text(e.reason));
        },
        [](const E::Protocol& e) {
            // Goes through `protocol_text`, which knows some messages. The agent and internal
            // errors below have no such translations and are only passed through
            // `sanitize_remote_line`.
            return fmt::format("SSH のプロトコルのエラーです: {}", protocol_text(e.message));
        },
        [](const E::Agent& e) {
            return fmt::format("SSH エージェントのエラーです: {}", sanitize_remote_line(e.message));
        },
        [](const E::Internal& e) {
            return fmt::format("内部エラーです: {}", sanitize_remote_line(e.message));
        });
}

std::string error_text(const ssh::DisconnectReason& reason) {
    if (!is_japanese()) return describe(reason);
    using E = ssh::DisconnectReason;
    // `Failed` gives the full text of the error it carries, with nothing before it, and `Other`
    // gives its message untranslated. The caller adds any introduction.
    return match(
        reason.value,
        [](const E::ClosedByServer& e) {
            // The colon belongs to the message: "bye" gives "サーバーが接続を閉じました: bye", and an empty
            // message leaves the sentence alone.
            return "サーバーが接続を閉じました" + (e.message.empty() ? "" : ": " + e.message);
        },
        [](const E::KeepaliveTimeout&) { return "サーバーがキープアライブに応答しなくなりました"s; },
        [](const E::InactivityTimeout&) { return "無操作の時間が上限を超えました"s; },
        [](const E::ClosedByClient&) { return "このプログラムが閉じました"s; },
        [](const E::ConnectionLost& e) { return fmt::format("接続が切れました: {}", error_text(e.cause)); },
        [](const E::Failed& e) { return error_text(*e.error); }, [](const E::Other& e) { return e.message; },
        [](const E::TooManyNegotiations&) { return std::string(TOO_MANY_NEGOTIATIONS); },
        [](const E::RekeyNotPostQuantum& e) {
            return fmt::format("再鍵交換で耐量子ではない鍵交換 {} に切り替わったため、切断しました",
                               e.key_exchange);
        },
        [](const E::RekeyHostKeyTypeChanged& e) {
            return fmt::format("再鍵交換でホスト鍵の種類が {} から {} に変わったため、切断しました", e.from,
                               e.to);
        },
        [](const E::RekeyHostKeyChanged&) {
            return "再鍵交換で別のホスト鍵が提示されたため、切断しました"s;
        });
}

std::string error_text(const ssh::ChannelOpenFailureReason& reason) {
    if (!is_japanese()) return describe(reason);
    using E = ssh::ChannelOpenFailureReason;
    // The reason is worded first, and what came with it as a description is added at the end.
    const std::string phrase = match(
        reason.value,
        [](const E::AdministrativelyProhibited&) { return "サーバーの設定で禁止されています"s; },
        [](const E::ConnectFailed&) { return "接続に失敗しました"s; },
        [](const E::UnknownChannelType&) { return "チャネルの種類を認識しませんでした"s; },
        [](const E::ResourceShortage&) { return "サーバーの資源が不足しています"s; },
        [](const E::Other& e) {
            // A reason without a message still shows its number, so code 7 gives "理由コード 7" and not
            // an empty phrase.
            return e.message.empty() ? fmt::format("理由コード {}", e.code) : e.message;
        });
    // The description is appended as it is. An empty one is dropped with its colon, so the text
    // never ends in ": " for lack of it.
    return reason.description.empty() ? phrase : fmt::format("{}: {}", phrase, reason.description);
}

}  // namespace brisvane::app::text
