/*
 * Builds the texts about a session: its label, how it failed or ended, the questions about host
 * keys and passwords, and notices about pasting, logs and uploads. Errors run through a small
 * chain: the connect_failed_text overloads pass lost connections on to connection_closed_text, and
 * the remaining errors go to error_text, with an introduction where their own words do not say
 * that the connection failed. The language is read anew in each localized call, so a text made of
 * several parts reads it several times.
 */
#include "text/session.hpp"

#include "brisvane/base/address.hpp"
#include "brisvane/base/match.hpp"
#include "brisvane/session/target.hpp"
#include "brisvane/ssh/error.hpp"
#include "brisvane/telnet/error.hpp"
#include "text/errors.hpp"

namespace brisvane::app::text {

// English uses describe as it is. In Japanese the address is worded without the name, and the name
// is then joined to it. A session of user at host h on port 2222 gives "user@h、ポート 2222" as the
// address.
std::string session_label(const session::SessionLabel& label) {
    if (!is_japanese()) return describe(label);
    // Only the port in words differs from the English, and it follows a comma, so that no parentheses
    // stand inside the name's.
    session::SessionLabel address = label;
    // Clearing the name in a copy makes describe return the address alone; the caller's label
    // keeps its name for the last step.
    address.name.clear();
    // Telnet labels and the default SSH port go through describe, since no port in words is needed
    // for them here.
    std::string text = label.telnet || label.port == ssh::DEFAULT_SSH_PORT
                           ? describe(address)
                           : fmt::format("{}@{}、ポート {}", label.user, label.host, label.port);
    return label.name.empty() ? text : name_with_detail(label.name, text);
}

std::string grid_size_label(int columns, int rows) {
    return fmt::format("{} x {}", columns, rows);
}

std::string connecting_text(std::string_view target) {
    return localized("Connecting to {}...", "{} に接続しています...", target);
}

namespace {

/// An error's words as a sentence of their own: in English, with a capital.
std::string sentence(std::string text) {
    // The check for an empty text must come first, because front() needs a character. The range
    // test lets just ASCII letters through, so a leading digit, quote or byte of a multi-byte
    // character stays as it is. Japanese is left alone, since a text there may begin with a Latin
    // name.
    if (!is_japanese() && !text.empty() && text.front() >= 'a' && text.front() <= 'z')
        text.front() -= 'a' - 'A';
    return text;
}

}  // namespace

// Avoids saying twice that the connection failed. Errors whose own words say so stand alone as a
// sentence, and others get the introduction "Connection failed:".
std::string connect_failed_text(const ssh::SshError& error) {
    using E = ssh::SshError;
    // A disconnection while connecting is worded like one later on, so both read the same.
    if (const auto* disconnected = std::get_if<E::Disconnected>(&error.value))
        return connection_closed_text(disconnected->reason);
    // Such as "Cannot connect to h:22: ...", which says it already.
    const bool says_it = match(
        error.value, [](const E::ConnectFailed&) { return true; },
        [](const E::ConnectTimedOut&) { return true; }, [](const E::ForwardConnectFailed&) { return true; },
        [](const E::ForwardConnectUnanswered&) { return true; },
        [](const E::HostKeyRejected&) { return is_japanese(); },
        [&](const auto&) { return ssh::says_connection_ended(error); });
    // HostKeyRejected is the case that depends on the language: its Japanese words stand alone,
    // while the English ones get the introduction below.
    if (says_it) return sentence(error_text(error));
    return localized("Connection failed: {}", "接続できませんでした: {}", error_text(error));
}

std::string connect_failed_text(const telnet::TelnetError& error) {
    // The cause is wrapped as an SSH ConnectionLost reason so that Telnet shares the wording for
    // lost connections.
    if (const auto* lost = std::get_if<telnet::TelnetError::Lost>(&error.kind))
        return connection_closed_text({ssh::DisconnectReason::ConnectionLost{lost->cause}});
    // Each of the others says that there is no connection.
    return sentence(error_text(error));
}

// The order of the checks matters. Reasons that do not say that the connection ended get an
// introduction first; after that, a lost connection and a close by the server have wordings of
// their own, and what is left stands as a sentence.
std::string connection_closed_text(const ssh::DisconnectReason& given) {
    using R = ssh::DisconnectReason;
    // The checks below look at this reason and not at the given one, so a reason wrapped in
    // another is worded by its cause.
    const ssh::DisconnectReason& reason = ssh::underlying_reason(given);
    if (!ssh::says_connection_ended(reason))
        return localized("The connection was closed: {}", "接続が切れました: {}", error_text(reason));
    if (const auto* lost = std::get_if<R::ConnectionLost>(&reason.value))
        return localized("The connection was lost: {}", "接続が切れました: {}", error_text(lost->cause));
    if (const auto* closed = std::get_if<R::ClosedByServer>(&reason.value)) {
        // Without a message from the server, the sentence ends in a full stop and not in a colon
        // with nothing after it.
        if (closed->message.empty())
            return localized("The server closed the connection.", "サーバーが接続を閉じました。");
        return localized("The server closed the connection: {}", "サーバーが接続を閉じました: {}",
                         closed->message);
    }
    return sentence(error_text(reason));
}

// A signal takes precedence when both values are present. Status 0 is still a status and is shown;
// the plain wording is for when neither is known.
std::string shell_exit_text(std::optional<std::string_view> signal, std::optional<std::int64_t> status) {
    if (signal) {
        return localized("The remote shell was killed by signal {}.",
                         "リモートのシェルはシグナル {} で終了させられました。", *signal);
    }
    if (status) {
        return localized("The remote shell exited with status {}.",
                         "リモートのシェルは終了コード {} で終了しました。", *status);
    }
    return localized("The remote shell exited.", "リモートのシェルは終了しました。");
}

std::string telnet_confirm_text(std::string_view host, std::uint16_t port) {
    return localized(
        "The Telnet connection to {} is not encrypted. Anyone on the network path can read and change what you type, passwords included, and what the server sends.\n\nConnect anyway?",
        "{} への Telnet の接続は暗号化されません。経路上の第三者が、パスワードを含む入力とサーバーからの出力を読み、書き換えられます。\n\nそれでも接続しますか？",
        format_host_port(host, port));
}

// The values fill both wordings in the order host, port, key type, fingerprint. The host key texts
// below take them in the same order, which matters because three of the four are strings and a
// swap would still compile.
std::string unknown_host_key_text(std::string_view host, std::uint16_t port, std::string_view key_type,
                                  std::string_view fingerprint) {
    return localized(
        "The authenticity of {} (port {}) cannot be established.\n\n{} key fingerprint:\n{}\n\nCompare the fingerprint with one obtained from the server's administrator over another channel. The server closes the connection if no answer is given within its login grace time (120 seconds by default).",
        "{}（ポート {}）が本物のサーバーかどうかを確認できません。\n\n{} 鍵のフィンガープリント:\n{}\n\nサーバーの管理者から別の経路で入手したフィンガープリントと照らし合わせてください。サーバーは、ログインの猶予時間（既定では 120 秒）のうちに応答がなければ接続を閉じます。",
        host, port, key_type, fingerprint);
}

std::string passphrase_prompt_text(std::string_view key_file) {
    return localized("Passphrase for {}:", "{} のパスフレーズ:", key_file);
}

std::string password_prompt_text(std::string_view user, std::string_view host) {
    return localized("Password for {}@{}:", "{}@{} のパスワード:", user, host);
}

std::string host_key_changed_text(std::string_view host, std::uint16_t port, std::string_view key_type,
                                  std::string_view fingerprint) {
    return localized(
        "The host key of {} (port {}) does not match the stored key, so the connection was refused.\n\nThe server presented this {} key:\n{}\n\nSomeone may be intercepting the connection, or the server's key was replaced. Ask the server's administrator whether the key changed and compare the fingerprint over another channel.",
        "{}（ポート {}）のホスト鍵が保存されている鍵と一致しないため、接続を拒否しました。\n\nサーバーが示した {} 鍵:\n{}\n\n通信が傍受されているか、サーバーの鍵が交換された可能性があります。サーバーの管理者に鍵を変えたかどうかを問い合わせ、別の経路でフィンガープリントを照らし合わせてください。",
        host, port, key_type, fingerprint);
}

// A null fingerprint means that the key could not be read, and UNREADABLE_KEY takes its place. The
// file and line go on a second line, indented by four spaces.
std::string known_host_entry_text(std::string_view key_type, std::optional<std::string_view> fingerprint,
                                  std::string_view file, std::uint64_t line) {
    return localized("{} {}\n    {}, line {}", "{} {}\n    {}、{} 行目", key_type,
                     fingerprint.value_or(UNREADABLE_KEY.view()), file, line);
}

std::string host_key_revoked_text(std::string_view host, std::uint16_t port, std::string_view key_type,
                                  std::string_view fingerprint) {
    // The English names the key before the host, so its placeholders are numbered: {2} and {3} are
    // the key type and fingerprint, {0} and {1} the host and port. The Japanese follows the order
    // of the arguments and needs no numbers.
    return localized(
        "The {2} key {3} presented by {0} (port {1}) is marked as revoked in the known hosts, so the connection was refused.",
        "{}（ポート {}）が示した {} 鍵 {} は、既知のホストで失効とされているため、接続を拒否しました。", host,
        port, key_type, fingerprint);
}

std::string host_key_not_saved_text(std::string_view host, std::uint16_t port, std::string_view key_type,
                                    std::string_view fingerprint, std::string_view reason) {
    // The English again numbers its placeholders because the key comes first. The reason is the
    // last argument, {4}, and ends the sentence in both languages.
    return localized(
        "The {2} key {3} of {0} (port {1}) is trusted for this connection, but it was not saved to the known hosts, so the next connection asks again: {4}",
        "{}（ポート {}）の {} 鍵 {} はこの接続では信頼しますが、既知のホストに保存できなかったため、次の接続でもう一度確認します: {}",
        host, port, key_type, fingerprint, reason);
}

std::string more_lines_text(std::uint64_t count) {
    return localized("... and {} more lines", "...ほか {} 行", count);
}

std::string drop_upload_hint(std::string_view remote_folder) {
    return localized("Drop to upload into {}", "ドロップすると {} にアップロードします", remote_folder);
}

// Differs from drop_upload_hint in Japanese alone, where the spaces around the placeholder are
// left out.
std::string drop_upload_home_hint() {
    // The spaces that set a path apart would stand around a Japanese word here.
    return localized("Drop to upload into {}", "ドロップすると{}にアップロードします", HOME_DIRECTORY.str());
}

// Builds a list with one file to a line and then puts it into the question. An empty span would
// leave the heading with an empty list.
std::string non_text_files_text(std::span<const NonTextFile> files) {
    std::string lines;
    for (const auto& [name, content_is_not_text] : files) {
        // The flag tells which check a file failed: true means that its content is not text, false
        // that its name has the form of another format.
        lines += content_is_not_text ? localized("  {} (its content is not text)\n",
                                                 "  {}（中身がテキストではありません）\n", name)
                                     : localized("  {} (its name is that of a format that is not text)\n",
                                                 "  {}（テキストでない形式の名前です）\n", name);
    }
    // The list already ends in a line break, so the one after the placeholder makes a blank line
    // before the closing sentences.
    return localized(
        "These files do not look like text:\n{}\nTheir content is pasted as text: what cannot be read is replaced and control characters are removed.",
        "次のファイルはテキストではないようです。\n{}\n中身をテキストとして貼り付けます。読めない部分は置き換え、制御文字は取り除きます。",
        lines);
}

std::string log_start_failed_text(std::string_view error) {
    return localized("The log could not be started: {}", "ログを開始できませんでした: {}", error);
}

std::string recording_start_failed_text(std::string_view error) {
    return localized("The recording could not be started: {}", "記録を開始できませんでした: {}", error);
}

// Unlike log_start_failed_text this names the path, and it also says that the log was stopped, so
// it fits a log that was already running.
std::string log_write_failed_text(std::string_view path, std::string_view error) {
    return localized("Writing the log {} failed, and it was stopped: {}",
                     "ログ {} に書き込めなかったため、ログを停止しました: {}", path, error);
}

std::string recording_write_failed_text(std::string_view path, std::string_view error) {
    return localized("Writing the recording {} failed, and it was stopped: {}",
                     "記録 {} に書き込めなかったため、記録を停止しました: {}", path, error);
}

}  // namespace brisvane::app::text
